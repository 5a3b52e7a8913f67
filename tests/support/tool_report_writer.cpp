// A player that writes report files, for the tests that run many real processes on one shared
// report. Each process builds the same fixture questionnaire (one question of each of the six
// types, a user-data field) and a finished run of it, and writes reports through the real
// writers; the respondent's name, a user-data value, is "<prefix>-<i>".
//
//   report_writer text|delimited <file> <count> <prefix> [--padding <characters>] [options]
//       writes count reports under the lock, one after the other (the typed answer longer by
//       the padding)
//   report_writer hold <file> <stop file>
//       holds the report's lock until the stop file exists
//   report_writer half-text|half-delimited <file> <prefix>
//       writes the first half of a report under the lock and waits to be killed
//   report_writer archive <file> <count> <prefix> [--padding <bytes>]
//       saves count small documents ("<prefix>-<i>", padded with random bytes) into the report
//       archive
//   report_writer archive-list <file> -
//       prints "entry=<entry name> <prefix>-<i>" for each document of the report archive
//   report_writer html <file> <count> <prefix> [--stop created|lock|temporary|renamed]
//                      [--pause created|lock|temporary|renamed] [--probe <file>]
//       adds count respondents to the shared HTML report, each with a detail page; --stop
//       prints "stopped" at that point of the first update, with the lock held, and waits to
//       be killed; --pause prints "paused" there and stops itself (SIGSTOP) until it is
//       continued; --probe creates that file exclusively while the lock is held (printing
//       "collision" when it already exists) and removes it again
//   report_writer take-over <lock file> <stale seconds> [<milliseconds>]
//       prints "clock=<seconds since 1970>" as this process's wall clock reads, then tries to
//       take the lock over until it is gone (for at most that long, 10000 unless given),
//       printing "took" when this process took it over, then "done"
//
// Options: --go <file> waits for that file before writing (to release many players at once);
// --die-in <microseconds> kills the process with SIGKILL that long after it began writing;
// --unlocked writes without the lock; --separator <code>; --timeout <TimeOut>;
// --fsize <bytes> lowers RLIMIT_FSIZE; --answers retry,cancel,... answers the boxes in turn
// (then Cancel), a Retry first raising RLIMIT_FSIZE again; --choose <file> answers the save
// dialog.
//
// Prints "ready", then a line "box: <text>" for each box, "written=<name>" for each report
// (empty after Cancel; for html the detail page) and at the end "sleeps=<n>": the number of
// pauses the waits took. Options --stale <seconds> sets StaleLockSeconds; --timings prints
// "took=<ms>" after each "written=" line: how long the report took, waits included.
//
// QUORILO_TEST_SYNC_DELAY_MS holds back each of the process's syncs (support/HeldBackSyncs.h).

#include "support/HeldBackSyncs.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedCommonDialogs.h"

#include "reports/DelimitedReport.h"
#include "reports/ReportArchive.h"
#include "reports/ReportFileWait.h"
#include "reports/ReportModel.h"
#include "reports/SharedHtmlReport.h"
#include "reports/SharedReportFile.h"
#include "reports/TextReport.h"

#include "Platform/MessageService.h"
#include "Platform/SharedLockFile.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/PlayerSettings.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/QuestionnaireDataFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class ToolMessages final : public MessageService
{
public:
    QStringList answers;
    MessageAnswer ask(const MessageRequest &request) override
    {
        say(QStringLiteral("box: ") + request.text);
        const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
        if (answer == QLatin1String("retry")) {
            struct rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return MessageAnswer::Retry;
        }
        return MessageAnswer::Cancel;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

// The fixture and its finished run, with the respondent's name as user-data value 1.
struct Respondents
{
    Questionnaire questionnaire;
    RunState run;
    ReportModel model;

    // padding: that many more characters in the typed answer, for reports of some weight.
    bool load(const QString &folder, qint64 padding)
    {
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        builder.textBlocks = QuestionnaireBuilder::sampleTextBlocks(builder.questionnaire);
        const QString path = folder + QStringLiteral("/condiviso.qop");
        if (!builder.writeTo(path) || !LoadQuestionnaireData(path, questionnaire))
            return false;
        const int count = questionnaire.QuestionCount;
        run.RunQuestionCount = qint16(count);
        run.QuestionOrder.resize(count + 1);
        run.QuestionStates.resize(count + 1);
        run.Judgements.resize(count + 1);
        for (int p = 1; p <= count; ++p) {
            run.QuestionOrder[p] = qint16(p);
            QuestionState &state = run.QuestionStates[p];
            state.Shown = true;
            state.ResultClass = ::ResultClass(p % 3);
            run.Judgements[p].Judged = true;
            if (questionnaire.Questions[p].QuestionType == QuestionType(2))
                state.Answer = QStringLiteral("risposta\r\nsu due righe, \"virgolette\"; e virgole")
                    + QString(qsizetype(std::max<qint64>(0, padding)), QLatin1Char('x'));
        }
        run.HasCheckedAnswers = true;
        run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
        run.RunEnd = run.RunStart.addSecs(754);
        FillReportModel(questionnaire, run, userValues(QStringLiteral("nessuno")), model);
        return true;
    }

    BoundedArray<QString> userValues(const QString &name) const
    {
        BoundedArray<QString> values(1, std::max(1, questionnaire.UserDataFields.upper()));
        for (int i = values.lower(); i <= values.upper(); ++i)
            values[i] = i == 1 ? name : QStringLiteral("valore %1").arg(i);
        return values;
    }

    const ReportModel &of(const QString &name)
    {
        model.infoRows = BuildInfoRows(questionnaire, run, userValues(name), model.comments);
        return model;
    }
};

QDateTime created()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 12, 34));
}

QString option(QStringList &arguments, const QString &name, const QString &fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    const QString value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return value;
}

bool flag(QStringList &arguments, const QString &name)
{
    return arguments.removeAll(name) > 0;
}

void waitFor(const QString &file)
{
    while (!file.isEmpty() && !QFileInfo::exists(file))
        QThread::usleep(200);
}

// Ends the process with SIGKILL after that many microseconds of its work (none when negative):
// a kill -9 that lands at the moment drawn, however long a signal from outside would take.
void dieLater(qint64 microseconds)
{
    if (microseconds < 0)
        return;
    std::thread([microseconds] {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        ::kill(::getpid(), SIGKILL);
    }).detach();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // A working folder of its own, as each player on a machine of its own has.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);

    auto messages = std::make_unique<ToolMessages>();
    messages->answers = option(arguments, QStringLiteral("--answers"))
                            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    setMessageService(std::move(messages));
    auto dialogs = std::make_unique<ScriptedCommonDialogService>();
    const QString choice = option(arguments, QStringLiteral("--choose"));
    for (int i = 0; i < 3 && !choice.isEmpty(); ++i)
        dialogs->fileAnswers.enqueue({true, {choice}, 1});
    setCommonDialogs(std::move(dialogs));
    SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"),
                        option(arguments, QStringLiteral("--timeout"), QStringLiteral("45")));
    int sleeps = 0;
    setWaitSleeper([&](int ms) {
        ++sleeps;
        QThread::msleep(static_cast<unsigned long>(ms));
    });
    const QString go = option(arguments, QStringLiteral("--go"));
    const bool unlocked = flag(arguments, QStringLiteral("--unlocked"));
    const char separator
        = char(option(arguments, QStringLiteral("--separator"), QStringLiteral("44")).toInt());
    const QString fileSize = option(arguments, QStringLiteral("--fsize"));
    const qint64 padding = option(arguments, QStringLiteral("--padding")).toLongLong();
    const QString stop = option(arguments, QStringLiteral("--stop"));
    const QString pause = option(arguments, QStringLiteral("--pause"));
    const QString probe = option(arguments, QStringLiteral("--probe"));
    const QString stale = option(arguments, QStringLiteral("--stale"));
    const bool timings = flag(arguments, QStringLiteral("--timings"));
    const qint64 dieIn
        = option(arguments, QStringLiteral("--die-in"), QStringLiteral("-1")).toLongLong();
    QElapsedTimer took;
    const auto written = [&](const QString &name) {
        say(QStringLiteral("written=") + name);
        if (timings)
            say(QStringLiteral("took=%1").arg(double(took.nsecsElapsed()) / 1e6, 0, 'f', 3));
    };
    if (!stale.isEmpty())
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"), stale);
    if (arguments.size() < 3 || !EnsureTempFolder())
        return 2;
    const QString command = arguments.at(0);
    QString file = arguments.at(1);

    if (command == QLatin1String("take-over")) {
        say(QStringLiteral("clock=%1").arg(QDateTime::currentSecsSinceEpoch()));
        waitFor(go);
        const QDeadlineTimer deadline(arguments.value(3, QStringLiteral("10000")).toInt());
        const auto took = [](const QByteArray &, const QByteArray &) {
            say(QStringLiteral("took"));
            return false;
        };
        while (!SharedLockFile::takeOverAbandoned(file, arguments.at(2).toInt(), took)
               && !deadline.hasExpired())
            QThread::usleep(100);
        say(QStringLiteral("done"));
        return 0;
    }

    if (command == QLatin1String("hold")) {
        SharedReportFile held;
        if (held.open(file, true) != SharedReportFile::OpenResult::Opened)
            return 1;
        say(QStringLiteral("held"));
        waitFor(arguments.at(2));
        return 0;
    }

    if (command == QLatin1String("archive-list")) {
        QTemporaryDir out;
        ZipArchive zip;
        zip.setPassword(ArchivePassword());
        if (!out.isValid() || zip.open(file) != ZipResult::Ok
            || zip.extract(out.path(), QStringLiteral("*.*")) != ZipResult::Ok)
            return 1;
        for (const QString &entry : zip.entryNames()) {
            QFile document(out.filePath(entry.toLower()));
            if (!document.open(QIODevice::ReadOnly))
                return 1;
            const QList<QByteArray> lines = document.read(256).split('\n');
            say(QStringLiteral("entry=%1 %2").arg(entry, QString::fromUtf8(lines.value(1).mid(2))));
        }
        return 0;
    }

    if (command == QLatin1String("archive")) {
        const int count = arguments.at(2).toInt();
        const QString prefix = arguments.value(3, QStringLiteral("P"));
        say(QStringLiteral("ready"));
        heldbacksyncs::armed() = true;
        waitFor(go);
        dieLater(dieIn);
        for (int i = 1; i <= count; ++i) {
            took.start();
            const QString name = SaveReportArchive(file, [&](const QString &path) {
                QByteArray document
                    = "%PDF-1.4\n% " + prefix.toUtf8() + '-' + QByteArray::number(i) + '\n';
                QByteArray noise(padding, Qt::Uninitialized);
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(noise.data()),
                                                      noise.size() / 4);
                QFile out(path);
                return out.open(QIODevice::WriteOnly) && out.write(document + noise) > 0
                    && out.flush();
            });
            written(name);
        }
        return 0;
    }

    Respondents respondents;
    if (!respondents.load(home.path(), padding))
        return 2;
    if (command.startsWith(QLatin1String("half-"))) {
        const ReportModel &model = respondents.of(arguments.at(2) + QStringLiteral("-1"));
        SharedReportFile held(command == QLatin1String("half-text")
                                  ? TextReportShape()
                                  : DelimitedReportShape(separator));
        if (held.open(file, true) != SharedReportFile::OpenResult::Opened || !held.prepareAppend())
            return 1;
        QByteArray block;
        if (command == QLatin1String("half-text")) {
            block = TextReportBlock(model, true, created());
        } else {
            const DelimitedReportLines lines
                = DelimitedReportOf(model, respondents.questionnaire, true, separator);
            block = held.holdsNoLine() ? lines.header + lines.values : lines.values;
        }
        block.truncate(block.size() / 2);
        if (!held.append(block))
            return 1;
        say(QStringLiteral("half"));
        for (;;)
            QThread::sleep(60);
    }

    const int count = arguments.at(2).toInt();
    const QString prefix = arguments.value(3, QStringLiteral("P"));
    say(QStringLiteral("ready"));
    heldbacksyncs::armed() = true;
    waitFor(go);
    dieLater(dieIn);
    if (!fileSize.isEmpty()) {
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(fileSize.toLongLong());
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (command == QLatin1String("html")) {
        const auto stageNamed = [](const QString &name) {
            return name == QLatin1String("created")  ? HtmlUpdateStage::LockCreated
                : name == QLatin1String("temporary") ? HtmlUpdateStage::TemporaryWritten
                : name == QLatin1String("renamed")   ? HtmlUpdateStage::Renamed
                                                     : HtmlUpdateStage::LockTaken;
        };
        const HtmlUpdateStage stopAt = stageNamed(stop);
        const HtmlUpdateStage pauseAt = stageNamed(pause);
        bool paused = false;
        setHtmlUpdateObserver([&](HtmlUpdateStage stage) {
            if (stage == HtmlUpdateStage::LockTaken && !probe.isEmpty()) {
                const QByteArray name = QFile::encodeName(probe);
                const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                if (fd < 0) {
                    say(QStringLiteral("collision"));
                } else {
                    ::close(fd);
                    ::unlink(name.constData());
                }
            }
            if (!stop.isEmpty() && stage == stopAt) {
                say(QStringLiteral("stopped"));
                for (;;)
                    QThread::sleep(60);
            }
            if (!pause.isEmpty() && stage == pauseAt && !paused) {
                paused = true;
                say(QStringLiteral("paused"));
                ::raise(SIGSTOP);
                say(QStringLiteral("resumed"));
            }
        });
        for (int i = 1; i <= count; ++i) {
            const BoundedArray<QString> values
                = respondents.userValues(prefix + QLatin1Char('-') + QString::number(i));
            QString name = file;
            took.start();
            written(
                UpdateSharedHtmlReport(name, {respondents.questionnaire, respondents.run, values}));
        }
        say(QStringLiteral("sleeps=%1").arg(sleeps));
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        const ReportModel &model = respondents.of(prefix + QLatin1Char('-') + QString::number(i));
        QString name = file;
        took.start();
        written(command == QLatin1String("text")
                    ? WriteTextReport(name, true, !unlocked, model, created())
                    : WriteDelimitedReport(name, true, !unlocked, QString(QLatin1Char(separator)),
                                           model, respondents.questionnaire));
    }
    say(QStringLiteral("sleeps=%1").arg(sleeps));
    return 0;
}
