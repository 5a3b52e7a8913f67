// The in-test dialogs and a paused test on a real X11 display: a private Xvfb server with a
// window manager (openbox), both started by the test, so the windows get real frames and the
// close requests come from the window manager. The comments and the options are looked at as
// they stand at 96 dpi and again, in a process of their own, at 120 dpi; with
// QUORILO_SCREENSHOTS naming a folder, a picture of each is kept there (those at 120 dpi in its
// folder "120dpi").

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
#include "support/FrameEdges.h"
#include "support/PrivateDisplay.h"
#include "support/QuestionnaireFixtures.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QComboBox>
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

namespace {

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
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder());
        QVERIFY2(waitForWindowManager(), "openbox manages no window");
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
        QVERIFY(framedByManager(&dialog));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&dialog)), QStringLiteral("check-answer.png"));

        QVERIFY(closeFromTheWindowManager());
        QTRY_COMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->texts().at(0), CheckAnswerChoiceMissingText());
        settleEvents();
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
        QVERIFY(framedByManager(&comments));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&comments)), QStringLiteral("comments.png"));
        // The text box and the buttons stand inside the window.
        QVERIFY(comments.rect().contains(comments.Command3->geometry()));
        QVERIFY(comments.fpTabPro1->geometry().bottom() < comments.Command1->geometry().top());
        // The text box shows its frame on every side, inside its page.
        const QStringList outside = ControlsOutsideTheirParents(&comments);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(", "))));
        const QStringList edges = MissingFrameEdges(&comments);
        QVERIFY2(edges.isEmpty(), qPrintable(edges.join(QStringLiteral(", "))));
        comments.close();

        QuestionnaireDocument document;
        QuestionnaireOptions &o = document.data().QuestionnaireOptions;
        o.CheckingMode = CheckAtTheEnd;
        o.ShowNavigationButtons = -1;
        o.ProgressItems = {-1, -1, 0, 0, 0, 0, -1, 0};
        o.QuestionsToPresent = 10;
        o.MaxErrors = -1;
        o.MaxHints = 3; // the longest entry, "Limita il numero di suggerimenti"
        o.ProgressInStatusBar = -1; // as the sample holds it
        QuestionnaireOptionsFrm options(document);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options, 20000));
        QVERIFY(framedByManager(&options));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&options)),
                       QStringLiteral("options-general.png"));
        QCOMPARE(options.Combo2->currentIndex(), 1);
        QVERIFY2(CutOffTexts(&options).isEmpty(), qPrintable(CutOffTexts(&options).join(u',')));
        options.fpTabPro1->setCurrentIndex(1);
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&options)),
                       QStringLiteral("options-advanced.png"));
        QVERIFY2(CutOffTexts(&options).isEmpty(), qPrintable(CutOffTexts(&options).join(u',')));
        QVERIFY(options.silgEdit1[0]->isVisible());
        // Its lists show their frames on every side, on both pages.
        for (int page : {1, 0}) {
            options.fpTabPro1->setCurrentIndex(page);
            settleEvents();
            const QStringList faults
                = ControlsOutsideTheirParents(&options) + MissingFrameEdges(&options);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        }
        QVERIFY(options.rect().contains(options.Command3->geometry()));
        options.close();
    }

    // The same windows at 120 dpi, where Qt scales them by 1.25.
    void at120Dpi()
    {
        const QString failed
            = runScaled(QStringLiteral("1.25"), {QStringLiteral("commentsAndOptionsAsShown")},
                        QStringLiteral("120dpi"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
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
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&window)), QStringLiteral("test-running.png"));
        ExecuteCommand(PauseCommand);
        settleEvents();
        QVERIFY(question->coverVisible());
        keepScreenshot(grabScreenArea(frameOnScreen(&window)), QStringLiteral("test-paused.png"));
        ExecuteCommand(PauseCommand);
        QVERIFY(!question->coverVisible());
        messages->answers.enqueue(MessageAnswer::Yes);
        ExecuteCommand(FinishTestCommand);
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::WithWindowManager);
    QApplication app(argc, argv);
    TestInTestDialogsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_intestdialogsx11.moc"
