// One player of a questionnaire shared with others, for the tests that run many real processes
// on one archive. Each process needs a working folder of its own (XDG_CACHE_HOME).
//
//   shared_archive spend <archive> <count>        spends up to count openings of user 0
//   shared_archive spend <archive> 0 <stop file>  spends until the stop file exists
//   shared_archive open <archive> <count>         validates and extracts the archive count times
//
// Prints "spent=N exhausted=M failed=K" or "opened=N refused=M", then each unexpected message on
// a line "message: ..."; exits 0 when nothing unexpected happened. QUORILO_TEST_SYNC_DELAY_MS
// holds back each of the process's syncs (support/HeldBackSyncs.h).

#include "support/HeldBackSyncs.h"

#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "support/ScriptedMessageService.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printUnexpected(const QStringList &texts)
{
    for (const QString &text : texts)
        std::printf("message: %s\n", text.toUtf8().constData());
}

int spend(const QString &archive, int count, const QString &stopFile)
{
    heldbacksyncs::armed() = true;
    int spent = 0, exhausted = 0, failed = 0;
    QStringList unexpected;
    for (int i = 0; count == 0 ? !QFileInfo::exists(stopFile) : i < count; ++i) {
        ScriptedMessages messages;
        Questionnaire questionnaire;
        if (DecrementFunctionUses(false, 0, archive, questionnaire)) {
            ++spent;
            std::printf("spend\n");
            std::fflush(stdout);
            continue;
        }
        if (messages->texts() == QStringList(ExhaustedAccessesText())) {
            ++exhausted;
        } else {
            ++failed;
            unexpected += messages->texts();
        }
    }
    std::printf("spent=%d exhausted=%d failed=%d\n", spent, exhausted, failed);
    printUnexpected(unexpected);
    return failed == 0 ? 0 : 1;
}

int open(const QString &archive, int count)
{
    int opened = 0, refused = 0;
    QStringList unexpected;
    for (int i = 0; i < count; ++i) {
        ScriptedMessages messages;
        ZipArchive &zip = AppZip();
        bool ok = ValidateQuestionnaireArchive(zip, archive, true);
        if (ok) {
            zip.setPassword(ArchivePassword());
            zip.open(archive);
            zip.setOverwriteQuestion([](const QString &) { return MessageAnswer::Yes; });
            const int code = zip.extract(TempFolder(), QStringLiteral("*.*"));
            if (code != ZipResult::Ok) {
                ok = false;
                unexpected << QStringLiteral("extraction: %1").arg(code);
            }
        }
        if (ok) {
            ++opened;
        } else {
            ++refused;
            unexpected += messages->texts();
        }
    }
    std::printf("opened=%d refused=%d\n", opened, refused);
    printUnexpected(unexpected);
    return refused == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s spend|open <archive> <count> [<stop file>]\n", argv[0]);
        return 2;
    }
    if (!EnsureTempFolder())
        return 3;
    const QString archive = args.at(2);
    const int count = args.at(3).toInt();
    if (args.at(1) == QLatin1String("spend"))
        return spend(archive, count, args.value(4));
    if (args.at(1) == QLatin1String("open"))
        return open(archive, count);
    return 2;
}
