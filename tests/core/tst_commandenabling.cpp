/*
 * Drives the functions that switch menu items and toolbar tools, using a fake main window that
 * records their state. EnableQuestionnaireCommands() is checked with a questionnaire open and
 * closed, including what it clears. GetTestEndAction() picks the command that ends a question, and
 * UpdateTestToolbar() is checked for showing it along with the navigation and optional tools. Both
 * take a TestToolbarFacts, whose run holds the questions in order, and a position that counts from
 * 1.
 */
#include "core/CommandEnabling.h"
#include "core/Questionnaire.h"

#include "support/FakeMainWindow.h"

#include <QTest>

namespace {

using Q = TestToolbarFacts::Question;

// A question with checked set, which counts as already shown to the respondent unless the caller
// says otherwise.
Q checked(bool shown = true)
{
    Q q;
    q.checked = true;
    q.shown = shown;
    return q;
}

// Leaves checked at its default, which the tests rely on being false.
Q unchecked(bool shown = true)
{
    Q q;
    q.shown = shown;
    return q;
}

} // namespace

// Test data columns carry these types through QVariant, which needs them declared as metatypes.
// The macro only works at global scope, hence its place outside the unnamed namespace.
Q_DECLARE_METATYPE(TestToolbarFacts)
Q_DECLARE_METATYPE(TestEndAction)

class TestCommandEnabling : public QObject
{
    Q_OBJECT

private slots:
    // The closed row allows both options and printing, so whatever is disabled there is disabled
    // by the closing alone.
    void enabling_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("optionsAllowed");
        QTest::addColumn<bool>("printAllowed");
        QTest::newRow("open, all allowed") << true << true << true;
        QTest::newRow("open, print not allowed") << true << true << false;
        QTest::newRow("open, options not allowed") << true << false << true;
        QTest::newRow("closed") << false << true << true;
    }
    void enabling()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, optionsAllowed);
        QFETCH(bool, printAllowed);
        FakeMainWindow window;
        window.setCaption(QStringLiteral("Prova - Quorilo Player"));
        Questionnaire q;
        // The two flags are integers, and -1 here against 1 below makes sure that neither value is
        // compared with one fixed "true".
        q.QuestionnaireOptions.OptionsAllowed = optionsAllowed ? -1 : 0;
        q.QuestionnaireOptions.PrintAllowed = printAllowed ? 1 : 0; // any non-zero is true
        q.QuestionnairePath = QStringLiteral("/tmp/prova.qrl");
        q.QuestionnaireInfo.InfoText = QStringLiteral("info");

        EnableQuestionnaireCommands(window, q, enabled);

        const QString main = QStringLiteral("barMain");
        QCOMPARE(window.tool(main, QStringLiteral("mnuOptions")).isEnabled(),
                 enabled && optionsAllowed);
        QCOMPARE(window.tool(main, QStringLiteral("mnuPrint")).isEnabled(),
                 enabled && printAllowed);
        QCOMPARE(window.tool(main, QStringLiteral("mnuStart")).isEnabled(), enabled);
        // Opening and leaving must stay possible in the closed row too, or the user would have no
        // way on.
        QVERIFY(window.tool(main, QStringLiteral("mnuOpen")).isEnabled());
        QVERIFY(window.tool(main, QStringLiteral("mnuExit")).isEnabled());
        // The other band's tool of the same name is left alone.
        QVERIFY(window.tool(QStringLiteral("barTest"), QStringLiteral("mnuStart")).isEnabled());

        QCOMPARE(window.menuItem(QStringLiteral("mnuF_Close"))->isEnabled(), enabled);
        QCOMPARE(window.menuItem(QStringLiteral("mnuF_Print"))->isEnabled(),
                 enabled && printAllowed);
        QCOMPARE(window.menuItem(QStringLiteral("mnuF_PrintPreview"))->isEnabled(),
                 enabled && printAllowed);
        QCOMPARE(window.menuItem(QStringLiteral("mnuQ_Begin"))->isEnabled(), enabled);
        QCOMPARE(window.menuItem(QStringLiteral("mnuQ_Options"))->isEnabled(),
                 enabled && optionsAllowed);
        QVERIFY(window.menuItem(QStringLiteral("mnuF_Open"))->isEnabled());

        // The caption goes back to the plain program name in all rows, also when the questionnaire
        // stays open.
        QCOMPARE(window.caption(), QStringLiteral("Quorilo Player"));
        // Closing clears the questionnaire's path and info text; enabling must leave both as they
        // were.
        QCOMPARE(q.QuestionnairePath.isEmpty(), !enabled);
        QCOMPARE(q.QuestionnaireInfo.InfoText.isEmpty(), !enabled);
    }

    // Uses the overload that takes neither window nor questionnaire: it works on the shared
    // AppQuestionnaire(), which must be cleared even though there is no window to update.
    void disablingWithoutAMainWindowStillForgetsTheQuestionnaire()
    {
        AppQuestionnaire().data().QuestionnairePath = QStringLiteral("/tmp/a.qrl");
        EnableQuestionnaireCommands(false);
        QVERIFY(AppQuestionnaire().data().QuestionnairePath.isEmpty());
    }

    // Each row stores its own copy of the facts, so changing nav, atOnce or deferred afterwards
    // does not alter rows already added. Position 1 stands for run[0].
    void endAction_data()
    {
        QTest::addColumn<TestToolbarFacts>("facts");
        QTest::addColumn<int>("position");
        QTest::addColumn<TestEndAction>("action");

        TestToolbarFacts nav;
        nav.showNavigationButtons = true;
        nav.run = {unchecked(), unchecked(), unchecked()};
        QTest::newRow("navigation, none checked") << nav << 2 << TestEndAction::Save;
        nav.run[2] = checked();
        // The checked question is the third while the position is 1: with navigation buttons, one
        // checked question anywhere in the run turns Save into Check.
        QTest::newRow("navigation, one checked elsewhere") << nav << 1 << TestEndAction::Check;

        // Without navigation buttons, and with checkingMode at its default, the question at the
        // position decides alone: checked gives Check on the first and the last, unchecked gives
        // Continue.
        TestToolbarFacts atOnce;
        atOnce.run = {checked(), checked(), checked()};
        QTest::newRow("at once, checked, first") << atOnce << 1 << TestEndAction::Check;
        QTest::newRow("at once, checked, last") << atOnce << 3 << TestEndAction::Check;
        atOnce.run[1] = unchecked();
        QTest::newRow("at once, unchecked, middle") << atOnce << 2 << TestEndAction::Continue;

        TestToolbarFacts deferred;
        // In this mode the check waits for the last question. Position 1 of 2 gives Continue
        // although that question is checked.
        deferred.checkingMode = 1;
        deferred.run = {checked(), unchecked()};
        QTest::newRow("deferred, not last") << deferred << 1 << TestEndAction::Continue;
        QTest::newRow("deferred, last unchecked, nothing checked yet")
            << deferred << 2 << TestEndAction::Continue;
        // The last question is unchecked, but answers checked earlier are still waiting for their
        // result, so the run has to end with Check.
        deferred.hasCheckedAnswers = true;
        QTest::newRow("deferred, last unchecked, checked answers")
            << deferred << 2 << TestEndAction::Check;
        // Cleared again so that the next row shows a checked last question giving Check by itself.
        deferred.hasCheckedAnswers = false;
        deferred.run[1] = checked();
        QTest::newRow("deferred, last checked") << deferred << 2 << TestEndAction::Check;

        TestToolbarFacts never;
        // In this mode even a checked last question gives Continue, where the mode before gave
        // Check.
        never.checkingMode = 2;
        never.run = {checked(), checked()};
        QTest::newRow("not checked, last checked") << never << 2 << TestEndAction::Continue;
    }
    void endAction()
    {
        QFETCH(TestToolbarFacts, facts);
        QFETCH(int, position);
        QFETCH(TestEndAction, action);
        QCOMPARE(GetTestEndAction(facts, position), action);
    }

    // Back is enabled past position 1 and next before the last one: 2 of 3 gives both, 1 of 1
    // gives neither. The row without navigation buttons expects the same enabled states as the
    // middle row, since only visibility depends on them.
    void navigationTools_data()
    {
        QTest::addColumn<bool>("navigation");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("backEnabled");
        QTest::addColumn<bool>("nextEnabled");
        QTest::newRow("one question") << true << 1 << 1 << false << false;
        QTest::newRow("first of three") << true << 3 << 1 << false << true;
        QTest::newRow("middle") << true << 3 << 2 << true << true;
        QTest::newRow("last") << true << 3 << 3 << true << false;
        QTest::newRow("no navigation buttons") << false << 3 << 2 << true << true;
    }
    void navigationTools()
    {
        QFETCH(bool, navigation);
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(bool, backEnabled);
        QFETCH(bool, nextEnabled);
        FakeMainWindow window;
        TestToolbarFacts facts;
        facts.showNavigationButtons = navigation;
        for (int i = 0; i < count; ++i)
            facts.run.append(unchecked());
        UpdateTestToolbar(window, facts, position);
        const QString test = QStringLiteral("barTest");
        // Going to the start makes sense exactly when going back does, so the two tools share one
        // expectation; mnuNext and mnuEnd are paired in the same way.
        for (const char *name : {"mnuStart", "mnuBack"}) {
            QCOMPARE(window.tool(test, QString::fromLatin1(name)).isVisible(), navigation);
            QCOMPARE(window.tool(test, QString::fromLatin1(name)).isEnabled(), backEnabled);
        }
        for (const char *name : {"mnuNext", "mnuEnd"}) {
            QCOMPARE(window.tool(test, QString::fromLatin1(name)).isVisible(), navigation);
            QCOMPARE(window.tool(test, QString::fromLatin1(name)).isEnabled(), nextEnabled);
        }
        QCOMPARE(window.tool(test, QStringLiteral("mnubarTestSeparator2")).isVisible(), navigation);
        // The main band's tool of the same name is not the one switched.
        QVERIFY(window.tool(QStringLiteral("barMain"), QStringLiteral("mnuStart")).isVisible());
    }

    void confirmWaitsUntilEveryQuestionWasShown()
    {
        FakeMainWindow window;
        TestToolbarFacts facts;
        facts.showNavigationButtons = true;
        // The third and fourth questions have not been shown yet. The checked ones make Check the
        // end command, so its tool is visible, but it stays disabled while a question is unseen.
        facts.run = {checked(), unchecked(), checked(false), unchecked(false), unchecked()};
        const QString test = QStringLiteral("barTest");
        UpdateTestToolbar(window, facts, 2);
        QVERIFY(window.tool(test, QStringLiteral("mnuCheck")).isVisible());
        QVERIFY(!window.tool(test, QStringLiteral("mnuCheck")).isEnabled());
        QVERIFY(!window.tool(test, QStringLiteral("mnuSave")).isVisible());
        QVERIFY(!window.tool(test, QStringLiteral("mnuContinue")).isVisible());

        facts.run[2].shown = facts.run[3].shown = true;
        // Position 4 of 5 is enough: once all questions have been shown, the command does not wait
        // for the last position.
        UpdateTestToolbar(window, facts, 4);
        QVERIFY(window.tool(test, QStringLiteral("mnuCheck")).isEnabled());
    }

    // The mixed rows set some flags without the others, so a tool wired to the wrong flag, or a
    // separator that follows only one of its two, gives a mismatch.
    void optionalTools_data()
    {
        QTest::addColumn<bool>("hints");
        QTest::addColumn<bool>("comment");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<bool>("interrupt");
        QTest::addColumn<bool>("hideLogo");
        QTest::newRow("nothing") << false << false << false << false << false;
        QTest::newRow("everything") << true << true << true << true << true;
        QTest::newRow("hints only") << true << false << false << false << false;
        QTest::newRow("comment and interruption") << false << true << false << true << false;
        QTest::newRow("pause only, logo hidden") << false << false << true << false << true;
    }
    void optionalTools()
    {
        QFETCH(bool, hints);
        QFETCH(bool, comment);
        QFETCH(bool, pause);
        QFETCH(bool, interrupt);
        QFETCH(bool, hideLogo);
        FakeMainWindow window;
        // Disabled beforehand so that the check below proves the update enables it again. This is
        // expected in the rows without hints too, where only the toolbar button is hidden.
        window.menuItem(QStringLiteral("QuestionFrm.mnuQ_Hint"))->setEnabled(false);
        TestToolbarFacts facts;
        Q q;
        q.hasHints = hints;
        q.commentAllowed = comment;
        q.pauseAllowed = pause;
        facts.run = {q};
        facts.interruptAllowed = interrupt;
        facts.hideLogo = hideLogo;
        UpdateTestToolbar(window, facts, 1);
        const QString test = QStringLiteral("barTest");
        auto visible = [&](const char *name) {
            return window.tool(test, QString::fromLatin1(name)).isVisible();
        };
        QCOMPARE(visible("mnuHints"), hints);
        QVERIFY(window.tool(test, QStringLiteral("mnuHints")).isEnabled());
        QVERIFY(window.menuItem(QStringLiteral("QuestionFrm.mnuQ_Hint"))->isEnabled());
        QCOMPARE(visible("mnuComment"), comment);
        // The separator is needed as soon as one of its two tools is visible; the one before
        // mnuPause and mnuStop follows the same rule.
        QCOMPARE(visible("mnubarTestSeparator1"), hints || comment);
        QCOMPARE(visible("mnubarTestSeparator3"), pause || interrupt);
        QCOMPARE(visible("mnuPause"), pause);
        QCOMPARE(visible("mnuStop"), interrupt);
        // The flag says hide, so the visible state is its opposite, for the animation and its
        // separator alike.
        QCOMPARE(visible("mnuAnimation"), !hideLogo);
        QCOMPARE(visible("mnuSeparatorAnimation"), !hideLogo);
    }

    void aPositionOutsideTheRunChangesNothing()
    {
        FakeMainWindow window;
        TestToolbarFacts facts;
        facts.run = {unchecked()};
        // The run has one question, so 2 is just past the end and 0 just before the start. Neither
        // may be used as an index into the run.
        UpdateTestToolbar(window, facts, 2);
        UpdateTestToolbar(window, facts, 0);
        // mnuSave serves as the sign of a change because an update that is carried out can hide
        // it, as confirmWaitsUntilEveryQuestionWasShown() shows.
        QVERIFY(window.tool(QStringLiteral("barTest"), QStringLiteral("mnuSave")).isVisible());
    }
};

QTEST_MAIN(TestCommandEnabling)
#include "tst_commandenabling.moc"
