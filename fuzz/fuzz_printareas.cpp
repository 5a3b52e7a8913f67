// The picture-question data and the answer-grid cell rule of printing: never a crash or a read
// past the end, areas only from well-formed data, and never more cells than fit the room.
#include "core/QuestionRecord.h"
#include "printing/QuestionPrint.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const PrintAreaData areas = ReadPrintAreas(text);
    if (areas.areasValid && !areas.headValid)
        std::abort();
    qsizetype points = 0;
    for (const auto &area : areas.areas)
        points += area.size();
    // Every point takes 8 characters of the text.
    if (points * 8 > text.size())
        std::abort();

    if (size >= 14) {
        QuestionRecord question;
        question.InputKind = qint16(data[0] % 4);
        question.ValidateInput = data[1] & 1;
        std::memcpy(&question.InputLimits[0], data + 2, 4);
        std::memcpy(&question.InputLimits[1], data + 6, 4);
        int room = 0;
        std::memcpy(&room, data + 10, 4);
        room = room < 0 ? -(room % 20000) : room % 20000;
        const int cells = AnswerCellCount(question, room);
        if (cells < 0 || cells > std::max(1, room / 283))
            std::abort();
    }
    return 0;
}
