// Archive validation and the ini reader on arbitrary bytes: the bytes are tried as a
// questionnaire archive (validation, then a whole extraction) and as its ini file (the access
// rules with every window cancelled, and a rewrite of one line). Nothing may crash, hang or write
// outside the working folder.

#include "Platform/MessageService.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireAccess.h"
#include "core/QuestionnaireArchive.h"

#include "FuzzWorkFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class SilentMessages final : public MessageService
{
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        return defaultAnswer(request.buttons, request.defaultButton);
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

struct Setup
{
    Setup()
    {
        setMessageService(std::make_unique<SilentMessages>());
        EnsureTempFolder();
        archive = folder + QStringLiteral("/input.qrl");
    }
    // The working folder lies inside: quorilo/Temp.
    QString folder = FuzzWorkFolder();
    QString archive;
};

bool writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

void emptyTemp()
{
    const QDir temp(TempFolder());
    for (const QString &name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(temp.filePath(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Setup setup;
    emptyTemp();

    if (writeFile(setup.archive, data, size)) {
        ZipArchive zip;
        zip.setOverwriteQuestion([](const QString &) { return MessageAnswer::Yes; });
        if (ValidateQuestionnaireArchive(zip, setup.archive, true)) {
            zip.setPassword(ArchivePassword());
            zip.extract(TempFolder(), QStringLiteral("*.*"));
        }
        // Whatever the archive said, nothing lands beside the working folder.
        const QStringList around = QDir(setup.folder).entryList(QDir::Files);
        if (around.size() != 1)
            std::abort();
    }

    emptyTemp();
    const QString ini = QDir(TempFolder()).filePath(QStringLiteral("qofile.ini"));
    if (writeFile(ini, data, size)) {
        ReadUserList(ini);
        WriteIniLine(ini, QStringLiteral("Protection"), QStringLiteral("User0"),
                     QStringLiteral(";;0;;;;;"));
        Questionnaire q;
        CheckQuestionnaireAccess(ini, setup.archive, q);
        if (QFile::exists(ini))
            std::abort(); // the ini with its passwords must never stay behind
    }
    return 0;
}
