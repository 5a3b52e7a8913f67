// Opening a questionnaire as the player does, on entries whose plain contents come from the
// fuzzer (see FuzzEntries.h): the target packs and encrypts them with the archive password, then
// validates the archive, extracts it with the author's access rules (the login page answered by
// a script) and reads the data file into fresh records. Nothing may crash, hang, write beside
// the archive or leave the ini with its passwords in the working folder.

#include "Platform/MessageService.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/QuestionnaireDataFile.h"

#include "support/FuzzEntries.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedProtectionPages.h"

#include "FuzzWorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        QDir().mkpath(folder + QStringLiteral("/share"));
        archive = folder + QStringLiteral("/share/input.qrl");
    }
    // The working folder lies inside: quorilo/Temp.
    QString folder = FuzzWorkFolder();
    QString archive;
};

Setup &setup()
{
    static Setup s;
    return s;
}

void emptyTemp()
{
    const QDir temp(TempFolder());
    for (const QString &name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(temp.filePath(name));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzEntries input
        = FuzzEntries::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QList<ZipEntrySpec> entries;
    for (const auto &entry : input.entries)
        entries.append({entry.first, entry.second});

    const Setup &s = setup();
    emptyTemp();
    QFile::remove(s.archive);
    if (!writeZip(s.archive, entries, ArchivePassword()))
        return 0;

    ScriptedProtection pages;
    for (int i = 0; i < input.okPresses; ++i)
        pages->presses.append(ProtectionPress::ok(input.user, input.password));

    ZipArchive zip;
    if (ValidateQuestionnaireArchive(zip, s.archive, true)) {
        const QString dataFile = ExtractQuestionnaire(s.archive);
        if (QFile::exists(QDir(TempFolder()).filePath(QStringLiteral("qofile.ini"))))
            std::abort(); // the ini with its passwords never stays in the working folder
        if (!dataFile.isEmpty()) {
            Questionnaire questionnaire;
            LoadQuestionnaireData(dataFile, questionnaire);
        }
    }
    // Whatever the archive said, nothing but the archive itself is left beside it.
    const QFileInfo archive(s.archive);
    const QStringList beside = QDir(archive.path()).entryList(QDir::Files | QDir::Hidden);
    if (beside.size() > 1 || (beside.size() == 1 && beside.first() != archive.fileName()))
        std::abort();
    return 0;
}
