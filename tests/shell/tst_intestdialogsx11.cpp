// The in-test dialogs and a paused test on a real X11 display: a private Xvfb server with a
// window manager (openbox), both started by the test, so the windows get real frames and the
// close requests come from the window manager.

#include "Platform/Units.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/Questionnaire.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "question/forms/QuestionFrm.h"
#include "shell/CheckAnswerFrm.h"
#include "shell/CommentsFrm.h"
#include "shell/ExecuteCommand.h"
#include "shell/QuestionnaireOptionsFrm.h"
#include "shell/QuoriloFrm.h"
#include "support/QuestionnaireFixtures.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t g_server = -1;
pid_t g_manager = -1;
QString g_noDisplay; // why no server could be started

int startServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    g_server = ::fork();
    if (g_server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (g_server < 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string number;
    pollfd wait {fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

// The window manager on the display in DISPLAY.
bool startManager()
{
    g_manager = ::fork();
    if (g_manager == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return g_manager > 0;
}

void stop(pid_t process)
{
    if (process > 0) {
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

void keep(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        picture.save(QDir(folder).filePath(name));
}

QImage screenAt(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Waits until the window manager has framed the window.
bool framed(QWidget *window)
{
    return QTest::qWaitFor([window] { return window->frameGeometry().height() > window->height(); },
                           20000);
}

// Asks the window manager to close the active window, as its close box or Alt+F4 does.
bool closeFromTheWindowManager()
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("key"), QStringLiteral("alt+F4")})
        == 0;
}

// Clicks a radio button or check box on its indicator: the button takes clicks only there and
// on its caption, which may end well before the control's right edge.
void clickButton(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace

class TestInTestDialogsX11 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (!g_noDisplay.isEmpty())
            QSKIP(qPrintable(g_noDisplay));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder());
        bool managed = false;
        for (int attempt = 0; attempt < 50 && !managed; ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            managed = QTest::qWaitFor(
                [&probe] { return probe.frameGeometry().height() > probe.height(); }, 300);
        }
        QVERIFY2(managed, "openbox manages no window");
    }

    void cleanup()
    {
        AppQuestionnaire().clear();
        AppRunState() = RunState();
        AppReportOutputs() = ReportOutputList();
        AppEngineServices() = EngineServices();
    }

    // The window manager's close request meets the same test as "&Continua": without a verdict
    // the message, and the dialog stays; with one it closes.
    void checkDialogRefusesTheWindowManagersClose()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        ScriptedMessages messages;
        Questionnaire questionnaire;
        questionnaire.QuestionCount = 7;
        questionnaire.Questions.reset(0, 7);
        questionnaire.Questions[7].Options[0] = true;
        RunState run;
        run.QuestionOrder = {0, 4, 2, 7};
        run.RunQuestionCount = 3;
        CheckAnswerFrm dialog(questionnaire, run);
        dialog.setRecordIndex(3);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, 20000));
        QVERIFY(framed(&dialog));
        settle();
        keep(screenAt(dialog.frameGeometry()), QStringLiteral("check-answer.png"));

        QVERIFY(closeFromTheWindowManager());
        QTRY_COMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->texts().at(0), CheckAnswerChoiceMissingText());
        settle();
        QVERIFY(dialog.isVisible());

        clickButton(dialog.Option1[1]);
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, 20000));
        QVERIFY(closeFromTheWindowManager());
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 1);
        QCOMPARE(messages->shown.size(), 1);
    }

    void commentsAndOptionsAsShown()
    {
        RunState run;
        run.QuestionStates.resize(3);
        run.QuestionOrder = {0, 2, 1};
        run.RunQuestionCount = 2;
        run.CurrentPosition = 1;
        run.QuestionStates[2].Comment = QStringLiteral("La figura non si vede bene.");
        CommentsFrm comments(run);
        comments.show();
        QVERIFY(QTest::qWaitForWindowExposed(&comments, 20000));
        QVERIFY(framed(&comments));
        settle();
        keep(screenAt(comments.frameGeometry()), QStringLiteral("comments.png"));
        // The text box and the buttons stand inside the window.
        QVERIFY(comments.rect().contains(comments.Command3->geometry()));
        QVERIFY(comments.fpTabPro1->geometry().bottom() < comments.Command1->geometry().top());
        comments.close();

        QuestionnaireDocument document;
        QuestionnaireOptions &o = document.data().QuestionnaireOptions;
        o.CheckingMode = CheckAtTheEnd;
        o.ShowNavigationButtons = -1;
        o.ProgressItems = {-1, -1, 0, 0, 0, 0, -1, 0};
        o.QuestionsToPresent = 10;
        o.MaxErrors = -1;
        o.MaxHints = -2;
        QuestionnaireOptionsFrm options(document);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options, 20000));
        QVERIFY(framed(&options));
        settle();
        keep(screenAt(options.frameGeometry()), QStringLiteral("options-general.png"));
        options.fpTabPro1->setCurrentIndex(1);
        settle();
        keep(screenAt(options.frameGeometry()), QStringLiteral("options-advanced.png"));
        QVERIFY(options.silgEdit1[0]->isVisible());
        QVERIFY(options.rect().contains(options.Command3->geometry()));
        options.close();
    }

    // A paused test in the real windows: the cover over the question, the pause tool pressed.
    void pausedTest()
    {
        ScriptedMessages messages;
        ScriptedProtection pages;
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
        QuestionnaireBuilder b = plainQuestionnaire(3, QStringLiteral("Pausa"));
        for (int q = 1; q <= 3; ++q)
            b.questionnaire.Questions[q].Options[3] = true;
        const QString path = m_dir.filePath(QStringLiteral("pausa.qrl"));
        QVERIFY(writeQuestionnaireFile(path, b));
        ExecuteCommand(OpenQuestionnaireCommand, path);
        QuestionFrm *question = QuestionFrm::instance();
        QVERIFY(question && !question->isUnloaded());
        settle();
        keep(screenAt(window.frameGeometry()), QStringLiteral("test-running.png"));
        ExecuteCommand(PauseCommand);
        settle();
        QVERIFY(question->coverVisible());
        keep(screenAt(window.frameGeometry()), QStringLiteral("test-paused.png"));
        ExecuteCommand(PauseCommand);
        QVERIFY(!question->coverVisible());
        messages->answers.enqueue(MessageAnswer::Yes);
        ExecuteCommand(FinishTestCommand);
    }
};

int main(int argc, char **argv)
{
    const int display = startServer();
    if (display < 0) {
        g_noDisplay = QStringLiteral("Xvfb could not be started");
    } else {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() || !startManager())
            g_noDisplay = QStringLiteral("openbox is not installed");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestInTestDialogsX11 test;
        result = QTest::qExec(&test, argc, argv);
    }
    stop(g_manager);
    stop(g_server);
    return result;
}

#include "tst_intestdialogsx11.moc"
