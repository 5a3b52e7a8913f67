// Feeds outside bytes to the reader of question text files as a file of blocks: the first byte
// gives the answer count, the second the mode and block asked, the rest is the file. Nothing may
// crash, hang or loop over a file of raw colours.
#include "Platform/RichTextDocument.h"
#include "core/QuestionRecord.h"
#include "core/TextBlockFiles.h"

#include "support/ScriptedMessageService.h"

#include "FuzzWorkFolder.h"

#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {
QString g_folder;
ScriptedMessages *g_messages = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_folder = FuzzWorkFolder();
    static QGuiApplication app(*argc, *argv);
    static ScriptedMessages messages;
    g_messages = &messages;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QString path = g_folder + QStringLiteral("/test0001.qst");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data) + 2, qint64(size) - 2);
    file.close();

    QuestionRecord question;
    question.TextFile = path;
    question.AnswerCount = qint16(data[0] % 40);
    const auto mode = QuestionTextMode(data[1] % 3);
    const int block = (data[1] >> 2) % 12;

    RichTextDocument control;
    QObject::connect(&control, &RichTextDocument::Error,
                     [](int, const QString &, bool *suppress) { *suppress = true; });
    qint64 position = 0;
    LoadQuestionTextBlock(control, question, mode, block, int(data[1]) - 128, position,
                          (data[0] & 0x80) != 0, (data[0] & 0x40) != 0);
    // And the next block after the position handed back, as a caller that reads on does.
    LoadQuestionTextBlock(control, question, QuestionTextMode::Answer, 1, -1, position, false,
                          false);
    (*g_messages)->clear();
    return 0;
}
