/*
 * Builds a three-question questionnaire by hand, sets up a run that asks the questions in the
 * order 3, 1, 2, and checks that each entry of the facts describes the question asked at that
 * point.
 */
#include "engine/RunState.h"
#include "engine/TestToolbar.h"

#include "core/Questionnaire.h"

#include <QTest>

// The test toolbar's facts come from the questions in run order, not in questionnaire order.
class TestTestToolbar : public QObject
{
    Q_OBJECT

private slots:
    void factsFollowTheRunOrder()
    {
        Questionnaire q;
        q.QuestionCount = 3;
        q.Questions.reset(0, 3);
        q.Questions[1].CheckMode = 2;
        q.Questions[2].Options[2] = true; // comment allowed
        q.Questions[3].Hints.reset(0, 1);
        q.Questions[3].Options[3] = true; // pause allowed
        q.QuestionnaireOptions.ShowNavigationButtons = -1;
        q.QuestionnaireOptions.CheckingMode = 1;
        q.QuestionnaireOptions.InterruptAllowed = 1;

        RunState run;
        run.QuestionStates.resize(4);
        run.QuestionStates[3].Shown = true;
        // Positions count from 1, so slot 0 is a filler. Position 1 asks question 3, so
        // facts.run[0] must carry its hints, its pause and its shown mark.
        run.QuestionOrder = {0, 3, 1, 2};
        run.RunQuestionCount = 3;
        run.HasCheckedAnswers = true;

        const TestToolbarFacts facts = TestToolbarFactsOf(q, run, true);
        QCOMPARE(facts.run.size(), 3);
        QVERIFY(facts.run[0].hasHints && facts.run[0].pauseAllowed && facts.run[0].shown);
        QVERIFY(facts.run[0].checked);
        // Question 1 is asked second, and its CheckMode of 2 makes it the unchecked one.
        QVERIFY(!facts.run[1].checked && !facts.run[1].shown);
        QVERIFY(facts.run[2].commentAllowed && !facts.run[2].hasHints);
        QVERIFY(facts.showNavigationButtons && facts.interruptAllowed && facts.hasCheckedAnswers);
        QCOMPARE(facts.checkingMode, 1);
        QVERIFY(facts.hideLogo);
    }
};

QTEST_MAIN(TestTestToolbar)
#include "tst_testtoolbar.moc"
