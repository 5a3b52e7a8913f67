/*
 * Runs the program's commands through ExecuteCommand and checks what they do to the open
 * questionnaire, the run, the reports and the main window. Questionnaires are written as real
 * archives and opened from disk, while windows, messages, access pages, report writers and clocks
 * are fakes that record calls or give prepared answers. init() rebuilds the fakes and resets the
 * program-wide state that the commands share, and cleanup() detaches them again. Opening a file by
 * path begins its test at once when a question window is available, so tests that need an idle
 * questionnaire switch that off before opening.
 */
#include "shell/CommandWindows.h"
#include "shell/Commands.h"
#include "shell/ExecuteCommand.h"

#include "Platform/CommandBar.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/LockedMode.h"
#include "core/PlayerSettings.h"
#include "core/Questionnaire.h"
#include "core/RecentDocuments.h"
#include "core/StatusBar.h"
#include "engine/ReportOutputs.h"
#include "engine/RunControl.h"
#include "engine/RunSetup.h"
#include "engine/RunState.h"
#include "engine/TestClocks.h"
#include "engine/services/EngineServices.h"
#include "engine/services/TestTimers.h"

#include "engine/EngineFakes.h"
#include "engine/RunFakes.h"
#include "support/FakeCommandWindows.h"
#include "support/FakeMainWindow.h"
#include "support/QuestionnaireFixtures.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Makes the type usable as a column of test data: QTest::addColumn and QFETCH pass their values
// through the meta-type system.
Q_DECLARE_METATYPE(StartWizardPages)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A status band that keeps every message it was given.
class RecordingStatusBand final : public StatusBandTarget
{
public:
    // Values, captions and colours are kept in a plain model, so code that reads the band back
    // gets what it wrote, without a widget.
    void setValue(int bar, int value) override { m_model.setValue(bar, value); }
    int value(int bar) const override { return m_model.value(bar); }
    void setCaption(int bar, const QString &caption) override
    {
        // Bar 0 carries the status messages. The model holds only the latest caption, so the
        // sequence is kept here; tests can then look at the first message of an opening after a
        // later one has replaced it.
        if (bar == 0)
            messages.append(caption);
        m_model.setCaption(bar, caption);
    }
    QString caption(int bar) const override { return m_model.caption(bar); }
    void setColours(int bar, const QColor &start, const QColor &end) override
    {
        m_model.setColours(bar, start, end);
    }
    QColor startColour(int bar) const override { return m_model.startColour(bar); }
    QColor endColour(int bar) const override { return m_model.endColour(bar); }
    void repaint() override { }

    QStringList messages;

private:
    StatusBandModel m_model;
};

QString openedStatus(const QString &fileTitle)
{
    return QStringLiteral("Apertura del file %1 in corso...").arg(fileTitle);
}

const QString ReadyStatus = QStringLiteral("Seleziona il comando Questionario | Inizia... per "
                                           "iniziare");

QString missingFileText(const QString &path)
{
    return QStringLiteral("Il file %1 non è stato trovato. Assicurarsi che il nome e il percorso "
                          "siano corretti.")
        .arg(path);
}

// Builds the expected call lists from plain literals, read as UTF-8.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Asks the main window installed at the moment, so it is valid only between init() and cleanup().
bool barVisible(const QString &name)
{
    return MainWindow()->ActiveBar21().band(name)->isVisible();
}

} // namespace

// The commands on the program's questionnaire, run and report list, with a headless main window
// and faked windows; questionnaires are opened from real archives in a temporary folder.
class TestCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The fakes held by pointer are created anew for each test function, so recorded calls and
    // queued answers do not carry over.
    std::unique_ptr<FakeMainWindow> m_window;
    std::unique_ptr<FakeCommandWindows> m_windows;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<ScriptedProtection> m_pages;
    std::unique_ptr<EngineClockScope> m_clock;
    RecordingStatusBand m_status;
    // Shared by the two fakes declared next, which are constructed with it. It has to be declared
    // before them, because members are initialised in the order of declaration.
    QStringList m_log;
    FakeResultWindows m_results {m_log};
    FakeReportWriters m_writers {m_log};
    TestTimersModel m_timers;

    // Writes a questionnaire archive into the temporary folder and returns its path; the same name
    // overwrites the earlier file. Unless a test passes its own archive, it has one user entry. A
    // fixture that cannot be written stops the whole program with qFatal, since no later check
    // would mean anything.
    QString fixture(const QString &name, const QuestionnaireBuilder &questionnaire,
                    QrlBuilder archive = QrlBuilder().addUser({}))
    {
        const QString path = m_dir.filePath(name);
        if (!writeQuestionnaireFile(path, questionnaire, std::move(archive)))
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

    // Opens a questionnaire file with the command and checks that it opened; the test follows
    // when a question window can be shown.
    void open(const QString &path)
    {
        ExecuteCommand(OpenQuestionnaireCommand, path);
        // A failed comparison leaves only this helper, not the test that called it; the failure is
        // recorded all the same and the test runs on.
        QCOMPARE(AppQuestionnaire().data().QuestionnairePath, path);
    }

    Questionnaire &questionnaire() { return AppQuestionnaire().data(); }
    // The first star goes through the unique_ptr, the second through the scope object to the
    // message service it holds.
    ScriptedMessageService &msgs() { return **m_messages; }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
    }

    void init()
    {
        m_window = std::make_unique<FakeMainWindow>(true);
        m_windows = std::make_unique<FakeCommandWindows>();
        m_messages = std::make_unique<ScriptedMessages>();
        m_pages = std::make_unique<ScriptedProtection>();
        m_clock = std::make_unique<EngineClockScope>();
        // The program-wide objects outlive a test function, so they are brought back to their
        // empty state before the fakes are connected. Assigning fresh services also drops pointers
        // that an earlier test set to its own local fakes.
        AppQuestionnaire().clear();
        AppRunState() = RunState();
        AppReportOutputs() = ReportOutputList();
        AppEngineServices() = EngineServices();
        // These must follow the reset above, which would otherwise clear the pointers again.
        AppEngineServices().results = &m_results;
        AppEngineServices().writers = &m_writers;
        AppEngineServices().timers = &m_timers;
        AppStatusBar().setTarget(&m_status);
        m_status.messages.clear();
        m_log.clear();
        runControl().beginRun();
    }

    void cleanup()
    {
        // Unlocks while the fake main window still exists, then detaches the status band and the
        // services from this object. The fakes are released in the reverse order of their creation
        // in init().
        SetSystemLock(false);
        AppStatusBar().setTarget(nullptr);
        AppEngineServices() = EngineServices();
        m_clock.reset();
        m_pages.reset();
        m_messages.reset();
        m_windows.reset();
        m_window.reset();
    }

    // --- dispatch ---

    void identifiersWithoutCommandDoNothing_data()
    {
        QTest::addColumn<int>("id");
        // Numbers on both sides of the commands used in this file, whose identifiers run from 1 to
        // 21: zero, a negative one, the next number up and one far beyond.
        for (int id : {0, 22, -1, 131})
            QTest::addRow("%d", id) << id;
    }
    void identifiersWithoutCommandDoNothing()
    {
        QFETCH(int, id);
        const QString path = fixture(QStringLiteral("none.qrl"), plainQuestionnaire(2));
        open(path);
        const QString caption = m_window->caption();
        m_windows->calls.clear();
        msgs().clear();
        // A valid path and a true second parameter are passed on purpose. If such a number were
        // taken for the open command, the file would be opened again and show up in the calls.
        ExecuteCommand(CommandId(id), path, true);
        QCOMPARE(m_windows->calls, QStringList());
        QCOMPARE(msgs().shown.size(), 0);
        QCOMPARE(questionnaire().QuestionnairePath, path);
        QCOMPARE(m_window->caption(), caption);
    }

    void navigationRequests_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("forceEnd");
        // The plain moves give a target without forcing the end: 1, position - 1, position + 1 or
        // the number of questions in the run. Check, continue and save ask for position + 1 like
        // "next", but with forceEnd set, which lets them finish the test at the last question.
        QTest::newRow("first") << 9 << 3 << 1 << false;
        QTest::newRow("previous") << 10 << 3 << 2 << false;
        // The request is simple arithmetic, 1 - 1 = 0, and is not clamped. Whoever carries it out
        // has to deal with a position outside 1 to 5.
        QTest::newRow("previous at position 1 asks for 0") << 10 << 1 << 0 << false;
        QTest::newRow("next") << 11 << 3 << 4 << false;
        QTest::newRow("next on the last is passed on unchecked") << 11 << 5 << 6 << false;
        QTest::newRow("last") << 12 << 1 << 5 << false;
        QTest::newRow("check") << 13 << 2 << 3 << true;
        QTest::newRow("continue") << 14 << 2 << 3 << true;
        QTest::newRow("save") << 15 << 2 << 3 << true;
    }
    void navigationRequests()
    {
        QFETCH(int, id);
        QFETCH(int, position);
        QFETCH(int, target);
        QFETCH(bool, forceEnd);
        RunState run;
        run.RunQuestionCount = 5;
        run.CurrentPosition = position;
        QCOMPARE(NavigationRequestFor(CommandId(id), run), (NavigationRequest {target, forceEnd}));
    }

    void otherCommandsAreNoNavigation()
    {
        RunState run;
        // For these identifiers the function gives no request at all, which differs from a request
        // with target 0.
        for (int id : {0, 1, 8, 16, 17, 22, -1, 131})
            QVERIFY(!NavigationRequestFor(CommandId(id), run));
    }

    void navigationMovesTheRunningTest()
    {
        open(fixture(QStringLiteral("move.qrl"), plainQuestionnaire(3)));
        const RunState &run = AppRunState();
        ExecuteCommand(NextQuestionCommand);
        QCOMPARE(run.CurrentPosition, 2);
        ExecuteCommand(LastQuestionCommand);
        QCOMPARE(run.CurrentPosition, 3);
        ExecuteCommand(PreviousQuestionCommand);
        QCOMPARE(run.CurrentPosition, 2);
        ExecuteCommand(FirstQuestionCommand);
        QCOMPARE(run.CurrentPosition, 1);
        // The first 1 comes from opening, which begins the test and shows its first question; the
        // other four follow the commands above.
        QCOMPARE(m_windows->display.shown, (QList<int> {1, 2, 3, 2, 1}));
        // Confirming on the last question with the navigation buttons shown ends the test.
        ExecuteCommand(LastQuestionCommand);
        // From position 3 of 3 this asks for position 4 with forceEnd set, so the test ends and
        // the question window is unloaded once.
        ExecuteCommand(SaveAnswerCommand);
        QVERIFY(runControl().ended());
        QCOMPARE(m_windows->display.unloads, 1);
    }

    void windowCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("window");
        QTest::newRow("questionnaire options") << 2 << "questionnaire options";
        QTest::newRow("help contents") << 5 << "help";
        QTest::newRow("exit") << 6 << "close main window";
        QTest::newRow("comments") << 8 << "comments";
        QTest::newRow("pause") << 16 << "pause";
        QTest::newRow("online archive") << 18 << "online archive";
        QTest::newRow("environment options") << 20 << "environment options";
        QTest::newRow("about") << 21 << "about";
    }
    void windowCommands()
    {
        QFETCH(int, id);
        QFETCH(QString, window);
        open(fixture(QStringLiteral("windows.qrl"), plainQuestionnaire(1)));
        // Opening has already recorded calls such as the question window, so the list is emptied
        // to leave just those of the command under test.
        m_windows->calls.clear();
        ExecuteCommand(CommandId(id));
        // The whole list is compared: the command must open its own window once and nothing else.
        QCOMPARE(m_windows->calls, QStringList {window});
    }

    void questionnaireOptionsNeedTheAuthorsRule()
    {
        // No test is begun, so it is the author's rule that stops the command here and not a
        // running test. The respondent is told on the access page, and the options window stays
        // closed.
        m_windows->questionWindowAvailable = false;
        open(fixture(QStringLiteral("nooptions.qrl"), plainQuestionnaire(1),
                     QrlBuilder().addUser({}).function(4, QStringLiteral("0")))); // no use left
        m_windows->calls.clear();
        ExecuteCommand(QuestionnaireOptionsCommand);
        QCOMPARE(m_windows->calls, QStringList());
        QCOMPARE((*m_pages)->shown.size(), 1);
    }

    // --- open ---

    void caption_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("pathShown");
        QTest::newRow("titled") << "Prova" << false;
        // An empty title, the placeholder title and a missing title property are treated alike:
        // the caption then shows the path, so the open file can still be recognised.
        QTest::newRow("empty title") << "" << true;
        QTest::newRow("untitled") << "(Senza titolo)" << true;
        QTest::newRow("no title property") << QString() << true;
    }
    void caption()
    {
        QFETCH(QString, title);
        QFETCH(bool, pathShown);
        const QString path
            = fixture(QStringLiteral("Caption Test.qrl"), plainQuestionnaire(1, title));
        open(path);
        QCOMPARE(m_window->caption(),
                 QStringLiteral("Quorilo Player - ") + (pathShown ? path : title));
    }

    void goodOpen()
    {
        const QString recent = RecentDocumentsFile();
        // Starts without a list of recent documents, so the entry found later must come from this
        // opening.
        QFile::remove(recent);
        // Both settings get values that differ from those of a fresh questionnaire. The checks for
        // 0 and {0} below then prove that opening resets them.
        QuickPrint = 1;
        SavedPlainTextFlags = {0, 1, 1};
        const QString path
            = fixture(QStringLiteral("Buono.qrl"), plainQuestionnaire(2, QStringLiteral("Buono")),
                      QrlBuilder().addUser({}).addFile(QStringLiteral("Suono.WAV"), "RIFF"));
        open(path);

        // The opening message is replaced by the ready message before the command returns, so it
        // can be found only in the recorded list.
        QCOMPARE(m_status.messages.first().trimmed(), openedStatus(QStringLiteral("Buono.qrl")));
        QCOMPARE(AppStatusBar().Message(), ReadyStatus);
        QCOMPARE(AppStatusBar().target().value(0), 0);
        // The entry is the path and the date of opening joined by a semicolon.
        QCOMPARE(
            GetRegistrySetting(QStringLiteral("RecentFiles"), QStringLiteral("File1"), QString()),
            path + QLatin1Char(';') + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QFile list(recent);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QVERIFY(list.readAll().contains(QUrl::fromLocalFile(path).toEncoded()));
        // The attached file is stored as "Suono.WAV" and expected as "suono.wav": names are
        // lowered when the archive is unpacked.
        QVERIFY(QFile::exists(QDir(TempFolder()).filePath(QStringLiteral("suono.wav"))));
        QVERIFY(QFile::exists(QDir(TempFolder()).filePath(QStringLiteral("qofile.qop"))));
        QCOMPARE(QuickPrint, qint16(0));
        QCOMPARE(SavedPlainTextFlags, QList<qint16> {0});
        QCOMPARE(int(questionnaire().QuestionCount), 2);
        QVERIFY(m_window->tool(QStringLiteral("barMain"), QStringLiteral("mnuStart")).isEnabled());
        QVERIFY(!IsSystemLocked());
        QCOMPARE(msgs().shown.size(), 0);
        // The file was given: the test begins, here without a wizard.
        QVERIFY(m_windows->calls.contains(QStringLiteral("question window")));
    }

    void openingEmptiesTheWorkingFolder()
    {
        // A leftover from an earlier questionnaire must be gone after opening, so that the folder
        // holds files of the open one only.
        const QString stale
            = writeTestFile(QDir(TempFolder()).filePath(QStringLiteral("stale.qst")), "x");
        QVERIFY(!stale.isEmpty());
        open(fixture(QStringLiteral("clean.qrl"), plainQuestionnaire(1)));
        QVERIFY(!QFile::exists(stale));
    }

    void lockedMode()
    {
        QuestionnaireBuilder locked = plainQuestionnaire(1);
        locked.questionnaire.QuestionnaireOptions.LockSystem = -1;
        const QString lockedPath = fixture(QStringLiteral("locked.qrl"), locked);
        const QString plainPath = fixture(QStringLiteral("plain.qrl"), plainQuestionnaire(1));
        // Without a question window no test begins. A running one would make the following open
        // commands do nothing, and the lock could not be seen to change.
        m_windows->questionWindowAvailable = false;
        open(lockedPath);
        QVERIFY(IsSystemLocked());
        // Another locked questionnaire: switched off and on again; a plain one: off.
        open(lockedPath);
        QVERIFY(IsSystemLocked());
        open(plainPath);
        QVERIFY(!IsSystemLocked());
    }

    void openingMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        QTest::newRow("with text") << "Benvenuti" << true;
        QTest::newRow("empty") << "" << false;
    }
    void openingMessage()
    {
        QFETCH(QString, message);
        QFETCH(bool, shown);
        // Local fakes are enough here: the services hold plain pointers to them, and these are
        // cleared in cleanup() before another test uses the services.
        FakeDialogs dialogs;
        FakeTextBlocks texts;
        AppEngineServices().dialogs = &dialogs;
        AppEngineServices().texts = &texts;
        QuestionnaireBuilder b = plainQuestionnaire(1);
        // Message 3 is the one shown on opening; message 4, used further down, belongs to the
        // beginning of the test.
        b.questionnaire.QuestionnaireTexts.Messages[3] = message;
        m_windows->questionWindowAvailable = false;
        open(fixture(QStringLiteral("message.qrl"), b));
        QCOMPARE(dialogs.messageWindows, shown ? QStringList {message} : QStringList());
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("kind");
        // Tells how far the opening got before it failed. A missing file, a folder, a file that is
        // no archive and an unsupported version are found out while the previous questionnaire is
        // still open, so it stays. With no openings left or damaged data the previous one has been
        // closed already, and nothing is open afterwards.
        QTest::addColumn<bool>("previousStays");
        QTest::newRow("missing file") << "missing" << true;
        QTest::newRow("not a ZIP") << "notzip" << true;
        QTest::newRow("version 349") << "version" << true;
        QTest::newRow("a folder") << "folder" << true;
        QTest::newRow("no openings left") << "openings" << false;
        QTest::newRow("damaged data file") << "damaged" << false;
    }
    void badInput()
    {
        QFETCH(QString, kind);
        QFETCH(bool, previousStays);
        const QString previous = fixture(QStringLiteral("previous.qrl"),
                                         plainQuestionnaire(2, QStringLiteral("Precedente")));
        // The previous questionnaire is opened but its test is not begun, since a running test
        // would block the second opening before the bad file is looked at.
        m_windows->questionWindowAvailable = false;
        open(previous);
        const QString caption = m_window->caption();

        QString bad = m_dir.filePath(kind + QStringLiteral(".qrl"));
        // The rows share the folder, so a file left under this name would spoil the missing-file
        // case.
        QFile::remove(bad);
        if (kind == u"notzip") {
            writeTestFile(bad, "this is no archive at all");
        } else if (kind == u"version") {
            fixture(kind + QStringLiteral(".qrl"), plainQuestionnaire(1),
                    QrlBuilder().addUser({}).fileVersion(QStringLiteral("349")));
        } else if (kind == u"folder") {
            bad = m_dir.filePath(QStringLiteral("folder"));
            QVERIFY(QDir().mkpath(bad));
        } else if (kind == u"openings") {
            fixture(kind + QStringLiteral(".qrl"), plainQuestionnaire(1),
                    QrlBuilder().addUser(QrlUser({}, {}, QStringLiteral("0"))));
        } else if (kind == u"damaged") {
            QByteArray data = plainQuestionnaire(3).build();
            // Half of valid data: the archive itself can be read, and the failure comes only when
            // the questionnaire inside is loaded.
            data.truncate(data.size() / 2);
            QVERIFY(QrlBuilder().addUser({}).dataFile(data).write(bad));
        }
        // Emptied after the good opening, so that what is found below belongs to the bad file.
        msgs().clear();
        m_status.messages.clear();
        ExecuteCommand(OpenQuestionnaireCommand, bad);

        // The operation that failed has told the respondent, in a box or on the access page.
        QVERIFY(!msgs().shown.isEmpty() || !(*m_pages)->shown.isEmpty());
        if (kind == u"missing") {
            QCOMPARE(msgs().beeps, 1);
            QCOMPARE(msgs().texts(), QStringList {missingFileText(bad)});
        }
        // When the previous questionnaire stays, the attempt must leave no trace: same path,
        // question count and caption, and not even an opening message in the status band.
        // Otherwise the opening message was shown, and the program falls back to its state with
        // nothing open, with the default message and the start command disabled.
        if (previousStays) {
            QCOMPARE(questionnaire().QuestionnairePath, previous);
            QCOMPARE(int(questionnaire().QuestionCount), 2);
            QCOMPARE(m_window->caption(), caption);
            QVERIFY(m_status.messages.isEmpty());
        } else {
            QCOMPARE(questionnaire().QuestionnairePath, QString());
            QCOMPARE(m_window->caption(), QStringLiteral("Quorilo Player"));
            QCOMPARE(m_status.messages.first().trimmed(),
                     openedStatus(kind + QStringLiteral(".qrl")));
            QCOMPARE(AppStatusBar().Message(), StatusBar::defaultMessage());
            QVERIFY(
                !m_window->tool(QStringLiteral("barMain"), QStringLiteral("mnuStart")).isEnabled());
        }
        // The file failed, so the begin that follows finds no test to begin, or begins the one
        // still open.
        QCOMPARE(m_windows->calls.contains(QStringLiteral("question window")), false);
    }

    void openThenBegin_data()
    {
        QTest::addColumn<bool>("previousAutoBegin");
        QTest::addColumn<QString>("closePassword"); // of the previous questionnaire
        QTest::addColumn<QString>("given"); // Param1: "good", "missing" or none
        QTest::addColumn<QString>("dialogAnswer"); // "good" or cancelled
        QTest::addColumn<bool>("newAutoBegin");
        QTest::addColumn<QString>("begun"); // "new", "previous" or none
        QTest::newRow("dialog cancelled, AutoBegin set") << true << ""
                                                         << ""
                                                         << "" << true << "";
        QTest::newRow("dialog file without AutoBegin") << false << ""
                                                       << ""
                                                       << "good" << false << "";
        QTest::newRow("dialog file with AutoBegin") << false << ""
                                                    << ""
                                                    << "good" << true << "new";
        QTest::newRow("given file without AutoBegin") << false << ""
                                                      << "good"
                                                      << "" << false << "new";
        QTest::newRow("given missing file, previous without AutoBegin")
            << false << ""
            << "missing"
            << "" << false << "previous";
        QTest::newRow("given missing file, previous with AutoBegin") << true << ""
                                                                     << "missing"
                                                                     << "" << false << "previous";
        QTest::newRow("close password refused, previous with AutoBegin")
            << true << "segreto"
            << ""
            << "good" << false << "previous";
        QTest::newRow("close password refused, previous without AutoBegin") << false << "segreto"
                                                                            << ""
                                                                            << "good" << true << "";
    }
    // A file given by path begins its test regardless of AutoBegin, and if that file is missing
    // the previous questionnaire is begun instead. Without a given file, a chosen one begins only
    // if its own AutoBegin is set, and a cancelled dialog begins nothing. A refused close password
    // leaves the previous questionnaire in place, so its AutoBegin decides. Example: password
    // "segreto", previous set, new not set: the previous test begins.
    void openThenBegin()
    {
        QFETCH(bool, previousAutoBegin);
        QFETCH(QString, closePassword);
        QFETCH(QString, given);
        QFETCH(QString, dialogAnswer);
        QFETCH(bool, newAutoBegin);
        QFETCH(QString, begun);
        QuestionnaireBuilder previous = plainQuestionnaire(1, QStringLiteral("Precedente"));
        previous.questionnaire.QuestionnaireOptions.AutoBegin = previousAutoBegin ? 1 : 0;
        previous.questionnaire.QuestionnaireOptions.Passwords[1] = closePassword;
        QuestionnaireBuilder next = plainQuestionnaire(2, QStringLiteral("Nuovo"));
        // The two questionnaires use 1 and 4 for "on", so the option has to be read as any
        // non-zero value.
        next.questionnaire.QuestionnaireOptions.AutoBegin = newAutoBegin ? 4 : 0;
        const QString previousPath = fixture(QStringLiteral("previous.qrl"), previous);
        const QString nextPath = fixture(QStringLiteral("next.qrl"), next);

        // The previous questionnaire is open, its test not begun.
        m_windows->questionWindowAvailable = false;
        // Opened without a question window, then the window is made available again. This leaves
        // the questionnaire open and idle, with the next command free to begin a test.
        open(previousPath);
        m_windows->questionWindowAvailable = true;
        m_windows->calls.clear();
        msgs().inputs.enqueue(std::nullopt); // the close password is not given

        if (dialogAnswer == u"good")
            m_windows->openAnswers.enqueue(nextPath);
        // The missing file gets a path inside the temporary folder that no fixture writes; with no
        // file given the parameter is a null string.
        const QString param1 = given == u"good" ? nextPath
            : given == u"missing"               ? m_dir.filePath(QStringLiteral("absent.qrl"))
                                                : QString();
        ExecuteCommand(OpenQuestionnaireCommand, param1, true);

        // The new file is opened only if no close password stood in the way and a good path came
        // from the parameter or from the dialog.
        const bool opened
            = closePassword.isEmpty() && (given == u"good" || dialogAnswer == u"good");
        QCOMPARE(questionnaire().QuestionnairePath, opened ? nextPath : previousPath);
        const bool testBegun = m_windows->calls.contains(QStringLiteral("question window"));
        QCOMPARE(testBegun, !begun.isEmpty());
        if (testBegun)
            QCOMPARE(int(questionnaire().QuestionCount), begun == u"new" ? 2 : 1);
        // The dialog is shown without its welcome page, only when no file was given and the
        // password allowed it.
        QCOMPARE(m_windows->calls.contains(QStringLiteral("open dialog without welcome")),
                 param1.isEmpty() && closePassword.isEmpty());
    }

    void dialogFileIsOpenedAfterTheDialogCloses()
    {
        const QString path = fixture(QStringLiteral("dialog.qrl"), plainQuestionnaire(1));
        m_windows->openAnswers.enqueue(path);
        m_windows->questionWindowAvailable = false;
        ExecuteCommand(OpenQuestionnaireCommand);
        // "events" after the dialog shows that pending events are processed once it has closed, so
        // it can vanish from the screen before the work of opening starts. Without a second
        // parameter the dialog is the plain one, not the one without its welcome page.
        QCOMPARE(m_windows->calls,
                 (QStringList {QStringLiteral("open dialog"), QStringLiteral("events")}));
        QCOMPARE(questionnaire().QuestionnairePath, path);
    }

    // --- begin ---

    void wizardPages_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<StartWizardPages>("pages");
        // Builds an expected value with a single page switched on. The page is passed as a pointer
        // to member, which keeps each row to one line.
        auto only = [](bool StartWizardPages::*flag) {
            StartWizardPages p;
            p.*flag = true;
            return p;
        };
        QTest::newRow("nothing") << "" << StartWizardPages();
        QTest::newRow("visible start message") << "message" << only(&StartWizardPages::ShowMessage);
        // One field is not enough for the user data page; it takes at least two, as the next row
        // shows.
        QTest::newRow("one user-data field") << "user data 1" << StartWizardPages();
        QTest::newRow("two user-data fields")
            << "user data 2" << only(&StartWizardPages::ShowUserData);
        QTest::newRow("hints chosen") << "hints -2" << only(&StartWizardPages::ShowOptions);
        QTest::newRow("errors chosen") << "errors -2" << only(&StartWizardPages::ShowOptions);
        // Of the negative numbers of questions, -2 and -3 leave something to the respondent and
        // need the options page, while -1 presents them all and needs none.
        QTest::newRow("number chosen") << "questions -2" << only(&StartWizardPages::ShowOptions);
        QTest::newRow("selection chosen") << "questions -3" << only(&StartWizardPages::ShowOptions);
        QTest::newRow("all questions") << "questions -1" << StartWizardPages();
        QTest::newRow("report archive page")
            << "report 0" << only(&StartWizardPages::ShowReportDefault);
        QTest::newRow("text report page") << "report 1" << only(&StartWizardPages::ShowReportText);
        QTest::newRow("delimited report page")
            << "report 2" << only(&StartWizardPages::ShowReportTabText);
        QTest::newRow("HTML report page") << "report 3" << only(&StartWizardPages::ShowReportHtml);
        // With a path fixed by the author there is nothing left to ask, so an enabled report adds
        // no page.
        QTest::newRow("report with a fixed path") << "fixed report 1" << StartWizardPages();
    }
    void wizardPages()
    {
        QFETCH(QString, setting);
        QFETCH(StartWizardPages, pages);
        Questionnaire q = plainQuestionnaire(1).questionnaire;
        q.UserDataFields.reset(0, 0);
        bool message = false;
        // A row's setting is a short phrase whose last word is the number. "user data 2" gives 2
        // and makes fields 0 to 1, and "hints -2" sets MaxHints to -2.
        const QStringList words = setting.split(QLatin1Char(' '));
        if (setting == u"message")
            message = true;
        else if (setting.startsWith(u"user data"))
            q.UserDataFields.reset(0, words.last().toInt() - 1);
        else if (words.first() == u"hints")
            q.QuestionnaireOptions.MaxHints = qint16(words.last().toInt());
        else if (words.first() == u"errors")
            q.QuestionnaireOptions.MaxErrors = qint16(words.last().toInt());
        else if (words.first() == u"questions")
            q.QuestionnaireOptions.QuestionsToPresent = qint16(words.last().toInt());
        else if (setting.contains(u"report")) {
            const int kind = words.last().toInt();
            q.ReportSettings.ReportKindEnabled[std::size_t(kind)] = 1;
            if (setting.startsWith(u"fixed"))
                q.ReportSettings.KindSettings[std::size_t(kind)].FixedPath
                    = QStringLiteral("/tmp/fisso.txt");
        }
        ReportOutputList outputs;
        // The pages are worked out from the questionnaire and the report list together, so the
        // list has to be built after the settings above are in place.
        BuildReportOutputList(q, outputs);
        QCOMPARE(StartWizardPagesFor(q, outputs, message), pages);
    }

    void beginStepsInOrder()
    {
        QuestionnaireBuilder b = plainQuestionnaire(3);
        b.questionnaire.QuestionnaireTexts.Messages[4] = QStringLiteral("Inizia pure");
        m_windows->questionWindowAvailable = false;
        open(fixture(QStringLiteral("steps.qrl"), b));
        m_windows->questionWindowAvailable = true;
        m_windows->calls.clear();
        // The first value tells that the wizard was confirmed. It appears here because the start
        // message set above needs a page.
        m_windows->wizardAnswer = {true, 0, 0};
        const RunState &run = AppRunState();
        // Puts the parts of the state that beginning changes into one text, so two moments can be
        // compared as a whole. The booleans print as 0 or 1.
        auto state = [&run] {
            return QStringLiteral("barTest %1 barMain %2 clock %3 position %4 count %5")
                .arg(barVisible(QStringLiteral("barTest")))
                .arg(barVisible(QStringLiteral("barMain")))
                .arg(runControl().runStartMilliseconds != 0)
                .arg(run.CurrentPosition)
                .arg(run.RunQuestionCount);
        };
        // Marker values: a start time of 0 means the clock has not been started, and position 7
        // cannot occur with three questions. Whichever step overwrites them can be seen in the
        // snapshots.
        runControl().runStartMilliseconds = 0;
        AppRunState().CurrentPosition = 7;
        QString atWindow;
        QString atQuestion;
        m_windows->onQuestionWindow = [&] {
            atWindow = state();
        };
        m_windows->display.onShow = [&](int) {
            atQuestion = state();
        };
        ExecuteCommand(BeginTestCommand);
        QCOMPARE(m_windows->calls,
                 (QStringList {QStringLiteral("wizard"), QStringLiteral("events"),
                               QStringLiteral("question window")}));
        QVERIFY(m_windows->wizardPages.last().ShowMessage);
        // When the question window is requested, the toolbars have been switched and the three
        // questions chosen, but the clock and the position are untouched. By the time the first
        // question is shown both are set, so the time spent preparing the window is not counted.
        QCOMPARE(atWindow, QStringLiteral("barTest 1 barMain 0 clock 0 position 7 count 3"));
        QCOMPARE(atQuestion, QStringLiteral("barTest 1 barMain 0 clock 1 position 1 count 3"));
        QCOMPARE(m_windows->display.shown, QList<int> {1});
    }

    void beginStops_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("no questionnaire open") << "none";
        QTest::newRow("begin refused by the author's rule") << "refused";
        QTest::newRow("wizard cancelled") << "wizard";
        QTest::newRow("report file not accepted") << "report";
        QTest::newRow("nothing to present") << "empty";
        QTest::newRow("no question window yet") << "window";
    }
    void beginStops()
    {
        QFETCH(QString, why);
        QuestionnaireBuilder b = plainQuestionnaire(2);
        // Leaving the number of hints to the respondent forces a wizard page, which the fake then
        // cancels.
        if (why == u"wizard")
            b.questionnaire.QuestionnaireOptions.MaxHints = -2;
        if (why == u"report") {
            // The fixed path lies in a folder that does not exist, so the report file cannot be
            // accepted. Being fixed, it also keeps the wizard from appearing.
            b.questionnaire.ReportSettings.ReportKindEnabled[1] = 1;
            b.questionnaire.ReportSettings.KindSettings[1].FixedPath
                = m_dir.filePath(QStringLiteral("no/such/folder/rapporto.txt"));
        }
        if (why == u"empty") {
            b.questionnaire.QuestionnaireOptions.QuestionsToPresent = -3;
            // The only selection names questions 9 and 12 of a questionnaire that has two, so no
            // question remains to be presented.
            b.questionnaire.Selections.reset(1, 1);
            b.questionnaire.Selections[1].Sequence = QStringLiteral("9\t12");
            b.questionnaire.QuestionnaireOptions.QuestionsToPresent = -3;
        }
        // The file is opened without beginning, and the window is made available only afterwards.
        // That way the begin command below is the single attempt that gets tested.
        m_windows->questionWindowAvailable = false;
        if (why != u"none")
            open(fixture(QStringLiteral("stops.qrl"), b,
                         QrlBuilder().addUser({}).function(
                             1, why == u"refused" ? QStringLiteral("0") : QStringLiteral("-1"))));
        m_windows->questionWindowAvailable = why != u"window";
        m_windows->wizardAnswer = {why != u"wizard", 1, 0};
        m_windows->calls.clear();
        // A copy, not a reference: it has to keep the values from before the command.
        const RunState before = AppRunState();
        ExecuteCommand(BeginTestCommand);
        // Whatever the reason, a stopped beginning leaves no question window, the main toolbar on
        // show and the position unchanged.
        QVERIFY(!m_windows->calls.contains(QStringLiteral("question window")));
        QVERIFY(!m_windows->questionWindowLoaded());
        QVERIFY(barVisible(QStringLiteral("barMain")));
        QVERIFY(!barVisible(QStringLiteral("barTest")));
        QCOMPARE(AppRunState().CurrentPosition, before.CurrentPosition);
        // The wizard appears only in the two cases that leave a choice to the respondent. In the
        // others the beginning stops without it or has no page to show.
        QCOMPARE(m_windows->calls.contains(QStringLiteral("wizard")),
                 why == u"wizard" || why == u"empty");
    }

    // --- finish ---

    void finish_data()
    {
        QTest::addColumn<QList<int>>(
            "kinds"); // per kind 0..3: 0 off, 1 lost, 2 kept, 3 not created
        // A warning is due as soon as one report that would be created gets lost, and the normal
        // end runs as soon as one is kept. The two are independent: with kind 0 kept and kind 1
        // lost both are true. Reports that are not to be created count for neither.
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("ends"); // Yes runs the normal end; otherwise the window unloads
        QTest::newRow("no report kind") << QList<int> {0, 0, 0, 0} << false << false;
        QTest::newRow("one kind lost") << QList<int> {0, 1, 0, 0} << true << false;
        QTest::newRow("one kind kept") << QList<int> {0, 0, 2, 0} << false << true;
        QTest::newRow("kind 0 kept, kind 1 lost") << QList<int> {2, 1, 0, 0} << true << true;
        QTest::newRow("kind 0 lost, kind 1 kept") << QList<int> {1, 2, 0, 0} << true << true;
        QTest::newRow("lost but not created") << QList<int> {3, 0, 0, 0} << false << false;
        QTest::newRow("kept but not created") << QList<int> {0, 0, 0, 3} << false << false;
    }
    void finish()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(bool, warning);
        QFETCH(bool, ends);
        QuestionnaireBuilder b = plainQuestionnaire(2);
        for (int kind = 0; kind < 4; ++kind) {
            b.questionnaire.ReportSettings.ReportKindEnabled[std::size_t(kind)] = kinds[kind] != 0;
            b.questionnaire.InterruptKeepsReport[std::size_t(kind)] = kinds[kind] == 2;
            // Fixed paths in the temporary folder keep the wizard away, so opening leads straight
            // into a running test.
            b.questionnaire.ReportSettings.KindSettings[std::size_t(kind)].FixedPath
                = m_dir.filePath(QStringLiteral("rapporto%1.txt").arg(kind));
        }
        open(fixture(QStringLiteral("finish.qrl"), b));
        // Done after opening, because the list of outputs is made for the opened questionnaire and
        // does not exist before.
        for (int kind = 0; kind < 4; ++kind) {
            if (kinds[kind] == 3)
                AppReportOutputs().Outputs[FindReportOutput(AppReportOutputs(), kind)].DoNotCreate
                    = true;
        }
        QVERIFY(m_windows->questionWindowLoaded());

        // No is the default: the plain Enter leaves the test running.
        msgs().clear();
        // No answer has been queued, so the scripted service gives the default of the box.
        ExecuteCommand(FinishTestCommand);
        QCOMPARE(msgs().shown.size(), 1);
        const MessageRequest asked = msgs().shown.first().request;
        QCOMPARE(asked.text, FinishQuestionText(warning));
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.icon, MessageIcon::Question);
        // Buttons count from 0, so 1 is the second of Yes and No.
        QCOMPARE(asked.defaultButton, 1);
        QVERIFY(m_windows->questionWindowLoaded());
        QVERIFY(!runControl().ended());

        // The second attempt answers Yes. The log is emptied first, so that it holds only what the
        // end of the test writes.
        m_log.clear();
        msgs().answers.enqueue(MessageAnswer::Yes);
        ExecuteCommand(FinishTestCommand);
        QVERIFY(!m_windows->questionWindowLoaded());
        QCOMPARE(m_windows->display.unloads, 1);
        QVERIFY(runControl().ended());
        // The report window is loaded only when the test runs through its normal end; if no report
        // survives, the question window is just unloaded.
        QCOMPARE(m_log.contains(QStringLiteral("load report window")), ends);
        // Only the reports that survive an interruption are written.
        const QStringList writers {QStringLiteral("archive "), QStringLiteral("text "),
                                   QStringLiteral("delimited "), QStringLiteral("html ")};
        for (int kind = 0; kind < 4; ++kind)
            QCOMPARE(m_log.filter(writers[kind]).size(), kinds[kind] == 2 ? 1 : 0);
    }

    void finishRefusedByTheAuthorsRule()
    {
        open(fixture(QStringLiteral("nofinish.qrl"), plainQuestionnaire(2),
                     QrlBuilder().addUser({}).function(2, QStringLiteral("0"))));
        QVERIFY(m_windows->questionWindowLoaded());
        msgs().clear();
        // Yes is ready in case the box should appear. If the rule were checked too late, the test
        // would end and the checks below would fail.
        msgs().answers.enqueue(MessageAnswer::Yes);
        ExecuteCommand(FinishTestCommand);
        QCOMPARE((*m_pages)->shown.size(), 1);
        QVERIFY(!msgs().texts().contains(FinishQuestionText(false)));
        QVERIFY(m_windows->questionWindowLoaded());
        QVERIFY(!runControl().ended());
    }

    void finishTexts()
    {
        QCOMPARE(FinishQuestionText(false),
                 QStringLiteral("Vuoi veramente terminare lo svolgimento del questionario?"));
        QCOMPARE(FinishQuestionText(true),
                 QStringLiteral("Vuoi veramente terminare lo svolgimento del questionario?\nSe "
                                "scegli Sì, le risposte date non verranno salvate e il rapporto "
                                "non sarà creato."));
    }

    // The questionnaire clock runs out while the finish box is open: the test ends once, after
    // the box, whatever the answer; abandoning writes none of the dropped reports.
    void clockRunsOutInsideTheFinishBox_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("reportKept");
        QTest::addColumn<bool>("reportsWritten");
        // With Yes the answer decides: a kept report is written, a dropped one is not. With No the
        // respondent wanted to go on, so the expired clock ends the test the regular way, and the
        // report is written although an interruption would drop it.
        QTest::newRow("Yes, a report kept") << true << true << true;
        QTest::newRow("Yes, abandoned") << true << false << false;
        QTest::newRow("No") << false << false << true;
    }
    void clockRunsOutInsideTheFinishBox()
    {
        QFETCH(bool, yes);
        QFETCH(bool, reportKept);
        QFETCH(bool, reportsWritten);
        QuestionnaireBuilder b = plainQuestionnaire(3);
        TimerSettings &clock = b.questionnaire.QuestionnaireTimer;
        // A countdown of one second, so a single tick uses it up.
        clock.CountDown = -1;
        clock.UnitIsSeconds = -1;
        clock.Limit = 1;
        b.questionnaire.ReportSettings.ReportKindEnabled[1] = 1;
        b.questionnaire.InterruptKeepsReport[1] = reportKept;
        b.questionnaire.ReportSettings.KindSettings[1].FixedPath
            = m_dir.filePath(QStringLiteral("rapporto.txt"));
        open(fixture(QStringLiteral("expiry.qrl"), b));
        QVERIFY(m_windows->questionWindowLoaded());

        // The box: the clock's last second passes while it waits.
        class TickingBox final : public MessageService
        {
        public:
            std::function<void()> whileOpen;
            MessageAnswer answer = MessageAnswer::No;
            int boxes = 0;
            MessageAnswer ask(const MessageRequest &) override
            {
                // Only the first box runs the callback. Another box shown during the end of the
                // test would otherwise tick the clock a second time.
                if (boxes++ == 0 && whileOpen)
                    whileOpen();
                return answer;
            }
            std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
            void beep() override { }
        };
        auto box = std::make_unique<TickingBox>();
        // The service takes over the box, so a plain pointer is kept to set it up. It must not be
        // used once the previous service has been put back.
        TickingBox *ticking = box.get();
        ticking->answer = yes ? MessageAnswer::Yes : MessageAnswer::No;
        int unloadsWhileOpen = -1;
        ticking->whileOpen = [&] {
            // The number -1 ticks the clock of the whole questionnaire; the tests further down
            // pass a question number to tick that question's clock.
            TickTestTimer(questionnaire(), AppRunState(), AppEngineServices(), -1);
            unloadsWhileOpen = m_windows->display.unloads;
        };
        std::unique_ptr<MessageService> previous = setMessageService(std::move(box));
        m_log.clear();
        ExecuteCommand(FinishTestCommand);
        // The callback refers to local variables of this function, so the box has to be out of use
        // before the function returns. cleanup() then finds the service that init() installed.
        setMessageService(std::move(previous));

        // The expiry is held back while the box is open, so nothing is unloaded under it.
        // Afterwards there is one unload and one report at most, even when Yes and the expired
        // clock both call for the end.
        QCOMPARE(unloadsWhileOpen, 0);
        QCOMPARE(m_windows->display.unloads, 1);
        QVERIFY(runControl().ended());
        QCOMPARE(m_log.count(QStringLiteral("load report window")), reportsWritten ? 1 : 0);
        QCOMPARE(m_log.filter(QStringLiteral("text ")).size(), reportsWritten ? 1 : 0);
    }

    // --- hints ---

    void hints_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<int>("hintCount"); // hints of the question
        QTest::addColumn<int>("choice"); // the chooser's answer (a hint number), -1 cancelled
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("budgetAfter");
        // In the recorded calls "hint 2 of 1" means hint 2 of question 1. A budget of -1 is
        // unlimited and is not counted down.
        QTest::newRow("unlimited stays")
            << -1 << 3 << 2 << texts({"hint chooser 1", "hint 2 of 1"}) << -1;
        QTest::newRow("the last one")
            << 1 << 3 << 1 << texts({"hint chooser 1", "hint 1 of 1"}) << 0;
        QTest::newRow("used up") << 0 << 3 << 0 << QStringList() << 0;
        QTest::newRow("a single hint needs no chooser")
            << 2 << 1 << 0 << texts({"hint 1 of 1"}) << 1;
        QTest::newRow("no hint at all takes hint 1") << 2 << 0 << 0 << texts({"hint 1 of 1"}) << 1;
        // Opening the chooser costs nothing: the budget drops only when a hint is shown, so it
        // stays at 2 here.
        QTest::newRow("chooser cancelled") << 2 << 3 << -1 << texts({"hint chooser 1"}) << 2;
    }
    void hints()
    {
        QFETCH(int, budget);
        QFETCH(int, hintCount);
        QFETCH(int, choice);
        QFETCH(QStringList, calls);
        QFETCH(int, budgetAfter);
        QuestionnaireBuilder b = plainQuestionnaire(2);
        b.questionnaire.QuestionnaireOptions.MaxHints = qint16(budget);
        for (int q = 1; q <= 2; ++q) {
            // Entry 0 is unused and the hints start at 1. A count of 0 therefore still leaves the
            // array with its entry 0, which is the case of a question without hints.
            b.questionnaire.Questions[q].Hints.reset(0, hintCount);
            for (int h = 1; h <= hintCount; ++h)
                b.questionnaire.Questions[q].Hints[h].Title = QStringLiteral("Aiuto %1").arg(h);
        }
        open(fixture(QStringLiteral("hints.qrl"), b));
        QCOMPARE(AppRunState().RemainingHints, budget);
        m_windows->calls.clear();
        m_windows->hintChoice = choice;
        msgs().clear();
        ExecuteCommand(HintCommand);
        QCOMPARE(m_windows->calls, calls);
        QCOMPARE(AppRunState().RemainingHints, budgetAfter);
        QCOMPARE(msgs().texts(), budget == 0 ? QStringList {HintsExhaustedText()} : QStringList());
        // Only the run counts down. The questionnaire keeps its own limit, so a later beginning
        // starts again with the full number.
        QCOMPARE(questionnaire().QuestionnaireOptions.MaxHints, qint16(budget));
    }

    // The allowances the start wizard asked for are the run's: the hints the respondent may
    // request and the wrong answers the test allows.
    void wizardAllowancesReachTheRun()
    {
        QuestionnaireBuilder b = plainQuestionnaire(2);
        b.questionnaire.QuestionnaireOptions.MaxHints = -2;
        b.questionnaire.QuestionnaireOptions.MaxErrors = -2;
        m_windows->questionWindowAvailable = false;
        open(fixture(QStringLiteral("allowances.qrl"), b));
        m_windows->questionWindowAvailable = true;
        // Confirmed with 4 hints and 1 error allowed. Both options are -2 in the questionnaire,
        // which leaves the numbers to the respondent.
        m_windows->wizardAnswer = {true, 0, 4, 1};
        ExecuteCommand(BeginTestCommand);
        QVERIFY(m_windows->wizardPages.last().ShowOptions);
        QCOMPARE(AppRunState().RemainingHints, 4);
        QCOMPARE(AppRunState().ErrorBudget, 1);
        // The choice goes into the run alone; the option still says -2, so the next beginning asks
        // again.
        QCOMPARE(questionnaire().QuestionnaireOptions.MaxErrors, qint16(-2));
    }

    void budgetOfOneIsUsedUp()
    {
        QuestionnaireBuilder b = plainQuestionnaire(1);
        b.questionnaire.QuestionnaireOptions.MaxHints = 1;
        open(fixture(QStringLiteral("onehint.qrl"), b));
        // The first request is granted without a message and takes the budget from 1 to 0; the
        // second gets only the message, and no second hint is shown.
        ExecuteCommand(HintCommand);
        QCOMPARE(msgs().texts(), QStringList());
        ExecuteCommand(HintCommand);
        QCOMPARE(msgs().texts(), QStringList {HintsExhaustedText()});
        QCOMPARE(m_windows->calls.filter(QStringLiteral("hint 1 of 1")).size(), 1);
    }

    // The question's clock runs out while the chooser is open: the hint is shown and charged on
    // the question it was chosen for, and the test moves on only afterwards.
    void hintIsChargedOnItsQuestion()
    {
        QuestionnaireBuilder b = plainQuestionnaire(2);
        b.questionnaire.QuestionnaireOptions.MaxHints = 3;
        QuestionRecord &first = b.questionnaire.Questions[1];
        // Two hints are needed, because with a single one the chooser would be skipped and there
        // would be no moment for the clock to run out.
        first.Hints.reset(0, 2);
        first.Timer.CountDown = -1;
        first.Timer.Limit = 1;
        open(fixture(QStringLiteral("hinttime.qrl"), b));
        StartTestTimer(questionnaire(), AppRunState(), AppEngineServices(), 1);
        QCOMPARE(AppRunState().CurrentPosition, 1);
        int positionWhileOpen = 0;
        m_windows->hintChoice = 2;
        // Runs while the chooser is open. One tick uses up the limit of 1, and the position is
        // noted at once to show that the move to question 2 is still pending.
        m_windows->duringChooser = [&] {
            TickTestTimer(questionnaire(), AppRunState(), AppEngineServices(), 1);
            positionWhileOpen = AppRunState().CurrentPosition;
        };
        m_windows->calls.clear();
        ExecuteCommand(HintCommand);
        QCOMPARE(positionWhileOpen, 1);
        QCOMPARE(m_windows->calls,
                 (QStringList {QStringLiteral("hint chooser 1"), QStringLiteral("hint 2 of 1")}));
        // One hint charged, 3 - 1 = 2, and only then does the postponed move take the run to
        // position 2.
        QCOMPARE(AppRunState().RemainingHints, 2);
        QCOMPARE(AppRunState().CurrentPosition, 2);
    }

    void commentsHoldTheEngine()
    {
        QuestionnaireBuilder b = plainQuestionnaire(2);
        QuestionRecord &first = b.questionnaire.Questions[1];
        first.Timer.CountDown = -1;
        first.Timer.Limit = 1;
        open(fixture(QStringLiteral("comments.qrl"), b));
        StartTestTimer(questionnaire(), AppRunState(), AppEngineServices(), 1);
        int positionWhileOpen = 0;
        // The same check as for the hint chooser: time runs out on question 1 while its comments
        // are open, and the run must not move to question 2 until they are closed. Otherwise the
        // respondent would be writing about a question that is no longer on show.
        m_windows->duringComments = [&] {
            TickTestTimer(questionnaire(), AppRunState(), AppEngineServices(), 1);
            positionWhileOpen = AppRunState().CurrentPosition;
        };
        ExecuteCommand(CommentsCommand);
        QCOMPARE(positionWhileOpen, 1);
        QCOMPARE(AppRunState().CurrentPosition, 2);
    }

    // --- commands that would pull the questionnaire from under a running test ---

    void nothingReplacesARunningTest_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("param2");
        QTest::newRow("open") << 1 << true;
        QTest::newRow("preview") << 3 << false;
        QTest::newRow("print") << 3 << true;
        QTest::newRow("begin (F5)") << 4 << false;
        QTest::newRow("close") << 19 << false;
    }
    void nothingReplacesARunningTest()
    {
        QFETCH(int, id);
        QFETCH(bool, param2);
        const QString path = fixture(QStringLiteral("running.qrl"), plainQuestionnaire(3));
        open(path);
        // Moves to position 2, so that a test begun anew could be told by its position going back
        // to 1.
        ExecuteCommand(NextQuestionCommand);
        const QList<int> order = AppRunState().QuestionOrder;
        m_windows->calls.clear();
        // A file is ready for the open dialog, so that a missing guard would show: the dialog
        // would appear in the calls and the file would be opened again.
        m_windows->openAnswers.enqueue(path);
        msgs().clear();
        ExecuteCommand(CommandId(id), QString(), param2);
        QCOMPARE(m_windows->calls, QStringList());
        QCOMPARE(msgs().shown.size(), 0);
        QCOMPARE(questionnaire().QuestionnairePath, path);
        QCOMPARE(AppRunState().QuestionOrder, order);
        QCOMPARE(AppRunState().CurrentPosition, 2);
        QVERIFY(!runControl().ended());
    }

    void testCommandsNeedARunningTest_data()
    {
        QTest::addColumn<int>("id");
        // The commands of a running test have consecutive identifiers from the hint to the finish
        // command, so the loop covers them without a list. A new identifier between them would be
        // tested as well.
        for (int id = HintCommand; id <= FinishTestCommand; ++id)
            QTest::addRow("%d", id) << id;
    }
    void testCommandsNeedARunningTest()
    {
        QFETCH(int, id);
        m_windows->questionWindowAvailable = false;
        open(fixture(QStringLiteral("idle.qrl"), plainQuestionnaire(3)));
        // A preview leaves an order in the run state; no test runs on it.
        ExecuteCommand(PrintCommand, QString(), false);
        // Taken after the preview, so the comparison shows what the tested command changes and not
        // what the preview did.
        const RunState before = AppRunState();
        m_windows->calls.clear();
        msgs().clear();
        ExecuteCommand(CommandId(id));
        QCOMPARE(m_windows->calls, QStringList());
        QCOMPARE(msgs().shown.size(), 0);
        QCOMPARE(AppRunState().CurrentPosition, before.CurrentPosition);
        QCOMPARE(AppRunState().RemainingHints, before.RemainingHints);
    }

    // --- print, preview, close ---

    void printAndPreview_data()
    {
        QTest::addColumn<bool>("printIt");
        QTest::addColumn<int>("uses"); // of the print command: -1 unlimited, 0 none left
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("preview") << false << -1 << texts({"print preview {-1} 0 0 \"\""});
        QTest::newRow("print") << true << -1 << texts({"print dialog"});
        QTest::newRow("preview refused") << false << 0 << QStringList();
        QTest::newRow("print refused") << true << 0 << QStringList();
    }
    void printAndPreview()
    {
        QFETCH(bool, printIt);
        QFETCH(int, uses);
        QFETCH(QStringList, calls);
        QuestionnaireBuilder b = plainQuestionnaire(4);
        // Random order is switched on to show that a preview ignores it and lists the questions in
        // file order.
        b.questionnaire.QuestionnaireOptions.RandomOrder = -1;
        m_windows->questionWindowAvailable = false;
        open(fixture(QStringLiteral("print.qrl"), b,
                     QrlBuilder().addUser({}).function(3, QString::number(uses))));
        // A marker order that a preview has to replace by {0, 1, 2, 3, 4}. The print dialog and a
        // refused command must leave it alone.
        AppRunState().QuestionOrder = {0, 3, 1};
        AppRunState().RunQuestionCount = 2;
        m_windows->calls.clear();
        ExecuteCommand(PrintCommand, QString(), printIt);
        QCOMPARE(m_windows->calls, calls);
        const bool previewed = !printIt && uses != 0;
        QCOMPARE(AppRunState().QuestionOrder,
                 previewed ? (QList<int> {0, 1, 2, 3, 4}) : (QList<int> {0, 3, 1}));
    }

    void close_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<bool>("closed");
        QTest::newRow("no password") << "" << std::optional<QString>() << true;
        // The password is set as "chiudi" and typed as "CHIUDI": upper and lower case make no
        // difference.
        QTest::newRow("password given")
            << "chiudi" << std::optional<QString>(QStringLiteral("CHIUDI")) << true;
        QTest::newRow("password refused") << "chiudi" << std::optional<QString>() << false;
    }
    void close()
    {
        QFETCH(QString, password);
        QFETCH(std::optional<QString>, typed);
        QFETCH(bool, closed);
        QuestionnaireBuilder b = plainQuestionnaire(1, QStringLiteral("Da chiudere"));
        // Locks the program on opening, so the test can see that closing releases the lock and
        // that a refused close keeps it.
        b.questionnaire.QuestionnaireOptions.LockSystem = -1;
        b.questionnaire.QuestionnaireOptions.Passwords[1] = password;
        m_windows->questionWindowAvailable = false;
        const QString path = fixture(QStringLiteral("close.qrl"), b);
        open(path);
        QVERIFY(IsSystemLocked());
        // Queued in every row; where no password is set, the answer is simply not asked for.
        msgs().inputs.enqueue(typed);
        ExecuteCommand(CloseQuestionnaireCommand);
        QCOMPARE(questionnaire().QuestionnairePath, closed ? QString() : path);
        QCOMPARE(IsSystemLocked(), !closed);
        QCOMPARE(m_window->caption(),
                 closed ? QStringLiteral("Quorilo Player")
                        : QStringLiteral("Quorilo Player - Da chiudere"));
        // The working folder is not emptied by the close.
        QVERIFY(QFile::exists(QDir(TempFolder()).filePath(QStringLiteral("qofile.qop"))));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
