/*
 * Drives the manual check dialog and the comments dialog with simulated mouse and keyboard input
 * and compares what reaches the run state. Most tests build a small questionnaire and run in
 * memory, open a dialog on them, act on its controls and then read the verdict or the stored
 * comments. Two tests go through the surrounding program instead: one through the shell's dialogs
 * as the engine calls them, the other through the command that opens the comments of a running
 * test. Those two work on the program-wide questionnaire and run, which are reset after each test
 * function.
 */
#include "shell/CheckAnswerFrm.h"
#include "shell/CommentsFrm.h"
#include "shell/ExecuteCommand.h"
#include "shell/QuoriloFrm.h"
#include "shell/ShellDialogs.h"

#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "question/forms/QuestionFrm.h"

#include "support/QuestionnaireFixtures.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A questionnaire of `count` questions and a run over them in the given order, each question's
// comment "comment q".
struct CommentRun
{
    Questionnaire questionnaire;
    RunState run;

    // Questions and their states are numbered from 1, hence count + 1 states with entry 0 unused.
    // The order gets a leading 0 for the same reason, so that a run position indexes it directly:
    // with the order {2, 3, 1}, position 2 is question 3. The run starts at position 1.
    CommentRun(int count, const QList<int> &order)
    {
        questionnaire.QuestionCount = qint16(count);
        questionnaire.Questions.reset(0, count);
        run.QuestionStates.resize(count + 1);
        run.QuestionOrder = QList<int> {0} + order;
        run.RunQuestionCount = int(order.size());
        run.CurrentPosition = 1;
        for (int q = 1; q <= count; ++q)
            run.QuestionStates[q].Comment = QStringLiteral("comment %1").arg(q);
        run.QuestionnaireComment = QStringLiteral("sul questionario");
    }
};

// Runs `act` on the modal dialog of type T once it is shown.
template<typename T> void whenShown(std::function<void(T &)> act)
{
    // Must be called before the dialog is opened, because a modal dialog blocks its caller: the
    // timer fires inside the dialog's own event loop. The lambda holds a copy of `act`, as it runs
    // after this function has returned. If no dialog of type T turns up in time, the check fails
    // and `act` is not run.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(qobject_cast<T *>(QApplication::activeModalWidget()));
        act(*qobject_cast<T *>(QApplication::activeModalWidget()));
    });
}

// Clicks a radio button or check box on its indicator: the button takes clicks only there and
// on its caption, which may end well before the control's right edge.
void clickButton(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace

class tst_CheckAndComments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder());
    }

    void cleanup()
    {
        // The questionnaire, run, report list and services belong to the whole program, so what
        // one test put there would otherwise be seen by the next.
        AppQuestionnaire().clear();
        AppRunState() = RunState();
        AppReportOutputs() = ReportOutputList();
        AppEngineServices() = EngineServices();
    }

    // "Nulla" is refused to a question that must be answered; the tab names the run position,
    // whatever the question's index.
    void checkSetUp_data()
    {
        QTest::addColumn<bool>("answerRequired");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("question");
        QTest::newRow("free, in order") << false << 1 << 1;
        QTest::newRow("required, in order") << true << 2 << 2;
        QTest::newRow("position 3 of question 7") << false << 3 << 7;
        QTest::newRow("required, position 3 of question 7") << true << 3 << 7;
    }
    void checkSetUp()
    {
        QFETCH(bool, answerRequired);
        QFETCH(int, position);
        QFETCH(int, question);
        // The base order leaves out questions 3 and 7, so question 7 can be placed without a
        // duplicate. Position 3 with question 7 gives {1, 2, 7, 5, 6, 8}, and the tab must then
        // say 3 and not 7. The in-order rows put back the number that was already there.
        QList<int> order {1, 2, 4, 5, 6, 8};
        order[position - 1] = question;
        CommentRun r(8, order);
        r.questionnaire.Questions[question].Options[0] = answerRequired;
        CheckAnswerFrm dialog(r.questionnaire, r.run);
        dialog.setRecordIndex(position);
        // Option 2 is the one that depends on the question's first option flag; option 0 stays
        // available either way.
        QCOMPARE(dialog.Option1[2]->isEnabled(), !answerRequired);
        QVERIFY(dialog.Option1[0]->isEnabled());
        QCOMPARE(dialog.fpTabPro1->tabText(0), QStringLiteral("Domanda %1").arg(position));
        for (const QRadioButton *option : dialog.Option1)
            QVERIFY(!option->isChecked());
        // Before a choice the result is 0, the same number that option 0 gives, so a caller cannot
        // tell "no verdict" from it. The dialog therefore has to refuse to close until a button is
        // checked.
        QCOMPARE(dialog.Result(), 0);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // Without a verdict every way out shows the message and the dialog stays.
    void noVerdictStays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Continua") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void noVerdictStays()
    {
        QFETCH(QString, way);
        ScriptedMessages messages;
        CommentRun r(2, {1, 2});
        CheckAnswerFrm dialog(r.questionnaire, r.run);
        dialog.setRecordIndex(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (way == u"click")
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        else if (way == u"enter")
            QTest::keyClick(&dialog, Qt::Key_Return);
        else if (way == u"escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QVERIFY(!dialog.close());
        // Comparing the whole list also proves that one attempt gives one message and not several.
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Impossibile continuare: è necessario selezionare "
                                             "l'esito della risposta.")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
        QVERIFY(dialog.isVisible());
        // The dialog has not been accepted: Rejected is 0, which is also what a QDialog holds
        // before it is finished.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // With a verdict the same way out closes it.
        clickButton(dialog.Option1[1]);
        if (way == u"close")
            QVERIFY(dialog.close());
        else if (way == u"click")
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        else
            QTest::keyClick(&dialog, way == u"enter" ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 1);
        // Still the one message from the first attempt, so leaving with a verdict is silent.
        QCOMPARE(messages->shown.size(), 1);
    }

    void doubleClickIsContinue()
    {
        ScriptedMessages messages;
        CommentRun r(2, {1, 2});
        CheckAnswerFrm dialog(r.questionnaire, r.run);
        dialog.setRecordIndex(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Nothing is selected beforehand: the double click has to choose the option and then leave
        // the dialog. The result 1 is the option's index.
        QTest::mouseDClick(dialog.Option1[1], Qt::LeftButton);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 1);
        QVERIFY(messages->shown.isEmpty());
    }

    // The engine's manual check through the shell's dialogs reaches the real dialog and answers
    // its verdict; "&?" opens the help contents.
    void engineGetsTheVerdict()
    {
        RecordedDesktop desktop;
        // Position 2 of the order {3, 1, 2} is question 1, the one marked below as requiring an
        // answer. A dialog that took the position for the question number would look at question 2
        // and leave the third option enabled.
        CommentRun r(3, {3, 1, 2});
        r.questionnaire.Questions[1].Options[0] = true;
        AppQuestionnaire().replace(r.questionnaire);
        AppRunState() = r.run;
        ShellDialogs dialogs;
        dialogs.setManualCheckDialog(ShowCheckAnswer);
        bool nullRefused = false;
        // Queued before manualCheck, which returns only when the dialog has closed. The state of
        // the third option is carried out in a variable and checked afterwards, once the dialog is
        // gone.
        whenShown<CheckAnswerFrm>([&](CheckAnswerFrm &dialog) {
            nullRefused = !dialog.Option1[2]->isEnabled();
            QTest::mouseClick(dialog.Command3, Qt::LeftButton);
            clickButton(dialog.Option1[0]);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        // The answer 0 is the index of the option clicked in the callback.
        QCOMPARE(dialogs.manualCheck(2), 0);
        QVERIFY(nullRefused);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(desktop->urls, QList<QUrl> {QUrl::fromLocalFile(HelpFilePath())});
    }

    // Typed with the keyboard: the question's comment, then the questionnaire's after switching
    // entries; "&Ok" stores both, Enter only starts a new line.
    void commentsTypedAndStored()
    {
        CommentRun r(3, {2, 3, 1});
        // Position 2 of {2, 3, 1} is question 3, so "comment 3" is expected in the text and the
        // other two comments must stay as they are.
        r.run.CurrentPosition = 2;
        CommentsFrm dialog(r.run);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.Combo1->currentIndex(), 1);
        QCOMPARE(dialog.Combo1->itemText(0), QStringLiteral("Commento sul questionario"));
        QCOMPARE(dialog.Combo1->itemText(1), QStringLiteral("Commento sulla domanda corrente"));
        QCOMPARE(dialog.Text1->toPlainText(), QStringLiteral("comment 3"));
        QTRY_VERIFY(dialog.Text1->hasFocus());

        dialog.Text1->selectAll();
        QTest::keyClicks(dialog.Text1, QStringLiteral("Bella"));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QTest::keyClicks(dialog.Text1, QStringLiteral("domanda"));
        QVERIFY(dialog.isVisible());
        dialog.Combo1->setFocus();
        // Moving up from entry 1 to entry 0 swaps the text for the questionnaire's comment. What
        // was typed for the question has to be kept by the dialog, since the run must not change
        // yet.
        QTest::keyClick(dialog.Combo1, Qt::Key_Up);
        QCOMPARE(dialog.Combo1->currentIndex(), 0);
        QCOMPARE(dialog.Text1->toPlainText(), QStringLiteral("sul questionario"));
        // Ctrl+End puts the cursor behind the loaded text; the typed characters are then appended,
        // giving "sul questionario: chiaro".
        QTest::keyClick(dialog.Text1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(dialog.Text1, QStringLiteral(": chiaro"));
        // Nothing is written before "&Ok".
        QCOMPARE(r.run.QuestionnaireComment, QStringLiteral("sul questionario"));
        QCOMPARE(r.run.QuestionStates[3].Comment, QStringLiteral("comment 3"));

        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(r.run.QuestionnaireComment, QStringLiteral("sul questionario: chiaro"));
        QCOMPARE(r.run.QuestionStates[3].Comment, QStringLiteral("Bella\ndomanda"));
        QCOMPARE(r.run.QuestionStates[2].Comment, QStringLiteral("comment 2"));
        QCOMPARE(r.run.QuestionStates[1].Comment, QStringLiteral("comment 1"));
    }

    void cancelledCommentsWriteNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Annulla") << "click";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancelledCommentsWriteNothing()
    {
        QFETCH(QString, way);
        CommentRun r(2, {1, 2});
        CommentsFrm dialog(r.run);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Both entries are edited before leaving, so the checks below cover the text on show as
        // well as the one put aside when the entry was switched.
        QTest::keyClicks(dialog.Text1, QStringLiteral(" nuovo"));
        dialog.Combo1->setCurrentIndex(0);
        QTest::keyClicks(dialog.Text1, QStringLiteral(" anche"));
        if (way == u"click")
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        else if (way == u"escape")
            QTest::keyClick(dialog.Text1, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(r.run.QuestionnaireComment, QStringLiteral("sul questionario"));
        QCOMPARE(r.run.QuestionStates[1].Comment, QStringLiteral("comment 1"));
    }

    // An emptied comment is stored as "", and "&Ok" by its access key keeps what the text
    // shows, though the text never lost the focus.
    void emptiedCommentByAccessKey()
    {
        CommentRun r(2, {1, 2});
        CommentsFrm dialog(r.run);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(dialog.Text1->hasFocus());
        dialog.Text1->selectAll();
        QTest::keyClick(dialog.Text1, Qt::Key_Delete);
        QTest::keyClick(dialog.Text1, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(r.run.QuestionStates[1].Comment, QStringLiteral(""));
        // Needed besides the comparison above, because in Qt a null string and an empty one
        // compare equal.
        QVERIFY(!r.run.QuestionStates[1].Comment.isNull());
        QCOMPARE(r.run.QuestionnaireComment, QStringLiteral("sul questionario"));
    }

    // The dialog on another question shows that question's comment and the same questionnaire
    // comment; its question comment lands on the question it opened on even when the test moved
    // on meanwhile.
    void commentStaysWithItsQuestion()
    {
        CommentRun r(3, {1, 2, 3});
        {
            // The inner block destroys the first dialog before the second is built. Switching to
            // the questionnaire's comment and back checks that both edits survive the changes of
            // entry and that "&Ok" stores them together.
            r.run.CurrentPosition = 1;
            CommentsFrm first(r.run);
            first.Text1->setPlainText(QStringLiteral("prima"));
            first.Combo1->setCurrentIndex(0);
            first.Text1->setPlainText(QStringLiteral("generale"));
            first.Combo1->setCurrentIndex(1);
            QTest::mouseClick(first.Command1, Qt::LeftButton);
        }
        r.run.CurrentPosition = 2;
        CommentsFrm second(r.run);
        QCOMPARE(second.Text1->toPlainText(), QStringLiteral("comment 2"));
        second.Combo1->setCurrentIndex(0);
        QCOMPARE(second.Text1->toPlainText(), QStringLiteral("generale"));
        second.Combo1->setCurrentIndex(1);
        second.Text1->setPlainText(QStringLiteral("seconda"));
        // The run moves to position 3 while the dialog still shows question 2. If the dialog
        // looked up the current question only on "&Ok", "seconda" would overwrite "comment 3".
        r.run.CurrentPosition = 3;
        QTest::mouseClick(second.Command1, Qt::LeftButton);
        QCOMPARE(r.run.QuestionStates[1].Comment, QStringLiteral("prima"));
        QCOMPARE(r.run.QuestionStates[2].Comment, QStringLiteral("seconda"));
        QCOMPARE(r.run.QuestionStates[3].Comment, QStringLiteral("comment 3"));
        QCOMPARE(r.run.QuestionnaireComment, QStringLiteral("generale"));
    }

    // The comment tool of a running test opens the dialog over the real windows.
    void commentToolDuringATest()
    {
        ScriptedMessages messages;
        ScriptedProtection pages;
        // Declared after the scripted messages and pages, so the window is destroyed first and
        // these are still in place while it goes.
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QuestionnaireBuilder b = plainQuestionnaire(2, QStringLiteral("Commenti"));
        for (int q = 1; q <= 2; ++q)
            b.questionnaire.Questions[q].Options[2] = true; // comments allowed
        const QString path = m_dir.filePath(QStringLiteral("commenti.qrl"));
        QVERIFY(writeQuestionnaireFile(path, b));
        // Opening a file by its path also begins its test, which is why a question window is
        // expected straight afterwards.
        ExecuteCommand(OpenQuestionnaireCommand, path);
        QVERIFY(QuestionFrm::instance() && !QuestionFrm::instance()->isUnloaded());
        // The command below blocks in the modal dialog, so the typing and the click have to be
        // queued first.
        whenShown<CommentsFrm>([](CommentsFrm &dialog) {
            dialog.Text1->setPlainText(QStringLiteral("dal comando"));
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        });
        ExecuteCommand(CommentsCommand);
        QCOMPARE(AppRunState().stateAt(1)->Comment, QStringLiteral("dal comando"));
        // The finish command asks for confirmation. With Yes queued the test ends here and does
        // not stay open for the next test function.
        messages->answers.enqueue(MessageAnswer::Yes);
        ExecuteCommand(FinishTestCommand);
    }
};

QTEST_MAIN(tst_CheckAndComments)
#include "tst_checkandcomments.moc"
