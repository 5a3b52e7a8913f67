/*
 * Checks where the progress items of a run are shown and with which texts. Tests choose items by
 * index on a ProgressFixture, set where they go, and call UpdateProgressInfo for a position. The
 * outcome is then read from the status bar's message or from the fake information window. A known
 * prompt is put in the bar before each test, so an untouched bar can be told from a rewritten one.
 */
#include "engine/ProgressInfo.h"

#include "core/StatusBar.h"
#include "engine/services/StatusTools.h"

#include "EngineFakes.h"
#include "RunFakes.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// Three equal questions, with one right and one wrong answer judged so far and 1.5 points scored.
// The services point into the fixture itself, so it must not be copied.
struct ProgressFixture
{
    Questionnaire qn;
    RunState run;
    FakeInformationWindow window;
    StatusToolsModel tools;
    EngineServices services;

    explicit ProgressFixture(QuestionType type = QuestionType::MultipleChoice)
    {
        QuestionRecord q = makeQuestion(type, 2);
        // Row 0 holds the points for a right answer and row 1 those for a wrong one; with two
        // decimals they read "+1,00" and "-0,50".
        q.ResultPoints(0, 0) = 1;
        q.ResultPoints(1, 0) = -0.5f;
        qn = makeQuestionnaire({q, q, q});
        qn.ScoringOptions.ScoreDecimals = 2;
        run.RunQuestionCount = 3;
        run.QuestionOrder = {0, 1, 2, 3};
        run.QuestionStates.resize(4);
        run.ScaleScores = {1.5f};
        run.ResultCounts = {1, 1, 0};
        run.RemainingHints = 3;
        services.information = &window;
        services.statusTools = &tools;
    }
    // Only switches items on, so calling it twice adds to the choice. The indexes match the order
    // in which items are printed.
    void choose(const QList<int> &items)
    {
        for (int k : items)
            qn.QuestionnaireOptions.ProgressItems[std::size_t(k)] = 1;
    }
};

} // namespace

class TestProgressInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    void init()
    {
        // A fresh band keeps the fills and messages of one test out of the next.
        m_band = StatusBandModel();
        AppStatusBar().setTarget(&m_band);
        AppStatusBar().Message(QStringLiteral("Seleziona la risposta..."));
    }
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    void nothingChosenChangesNothing()
    {
        // Covers both destinations: with no item chosen neither the bar nor the window may change.
        for (int bandMode : {0, 1}) {
            ProgressFixture f;
            f.qn.QuestionnaireOptions.ProgressInStatusBar = qint16(bandMode);
            UpdateProgressInfo(f.qn, f.run, f.services, 2);
            QCOMPARE(AppStatusBar().Message(), QStringLiteral("Seleziona la risposta..."));
            QCOMPARE(f.window.shows, 0);
            QVERIFY(f.window.rows.isEmpty());
        }
    }

    void statusBandLine()
    {
        ProgressFixture f;
        f.qn.QuestionnaireOptions.ProgressInStatusBar = -1;
        f.choose({0, 1, 6});
        // The points belong to the question at the shown position, not to the chosen items, and
        // follow them on the line.
        f.qn.Questions[2].ShowPoints = 1;
        UpdateProgressInfo(f.qn, f.run, f.services, 2);
        QCOMPARE(
            AppStatusBar().Message(),
            QStringLiteral("Domanda corrente: 2, Domande totali: 3, Suggerimenti rimasti: 3, "
                           "Risposta esatta: +1,00, Risposta errata: -0,50, Risposta nulla: 0,00"));
        QCOMPARE(f.window.shows, 0);
    }

    void windowWithItemsWithoutPoints()
    {
        ProgressFixture f;
        f.choose({2, 7});
        // One wrong answer is already counted, so 3 allowed leaves 2. Window values carry a
        // leading space that the status line does not have.
        f.run.ErrorBudget = 3;
        UpdateProgressInfo(f.qn, f.run, f.services, 1);
        const QList<QPair<QString, QString>> rows
            = {{QStringLiteral("Punteggio parziale"), QStringLiteral(" 1,5")},
               {QStringLiteral("Errori rimasti"), QStringLiteral(" 2")}};
        QCOMPARE(f.window.rows, rows);
        // Tab 0 holds the chosen items and tab 1 the points; each is visible only when it has
        // something to show.
        QVERIFY(f.window.tabVisible[0]);
        QVERIFY(!f.window.tabVisible[1]);
        QCOMPARE(f.window.shows, 1);
        QCOMPARE(AppStatusBar().Message(), QStringLiteral("Seleziona la risposta..."));
    }

    void windowPointsOfARequiredAnswer()
    {
        ProgressFixture f(QuestionType::OpenAnswer);
        f.qn.Questions[1].ShowPoints = 1;
        // A required answer cannot be left empty, so the line for the null answer is hidden
        // although its text is still filled in.
        f.qn.Questions[1].Options[0] = true; // an answer is required
        UpdateProgressInfo(f.qn, f.run, f.services, 1);
        QVERIFY(!f.window.tabVisible[0]);
        QVERIFY(f.window.tabVisible[1]);
        QCOMPARE(f.window.points,
                 (std::array<QString, 3> {QStringLiteral("+1,00"), QStringLiteral("-0,50"),
                                          QStringLiteral("0,00")}));
        QVERIFY(!f.window.nullLine);
        QVERIFY(f.window.focusedAnswerBox);
    }

    void windowPutAwayStaysPutAway()
    {
        ProgressFixture f;
        f.choose({0});
        // With this tool already marked visible the rows are refreshed, but the window is not
        // shown again.
        f.tools.setToolVisible(QStringLiteral("InformationWindow"), true);
        UpdateProgressInfo(f.qn, f.run, f.services, 3);
        QCOMPARE(f.window.rows.value(0).second, QStringLiteral(" 3"));
        QCOMPARE(f.window.shows, 0);
    }

    void hintsLeftAfterAHint()
    {
        ProgressFixture f;
        f.choose({6});
        f.qn.QuestionnaireOptions.ProgressInStatusBar = 1;
        // -1 stands for no limit and is written as a word; the second update has to replace the
        // line, not add to it.
        f.run.RemainingHints = -1;
        UpdateProgressInfo(f.qn, f.run, f.services, 1);
        QCOMPARE(AppStatusBar().Message(), QStringLiteral("Suggerimenti rimasti: Illimitati"));
        f.run.RemainingHints = 2;
        UpdateProgressInfo(f.qn, f.run, f.services, 1);
        QCOMPARE(AppStatusBar().Message(), QStringLiteral("Suggerimenti rimasti: 2"));
    }

    // The budget of the run, whether the questionnaire set it or the start wizard asked for it:
    // the wrong answers judged so far are taken from it.
    void errorsLeft_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("text");
        QTest::newRow("unlimited") << -1 << 4 << "Illimitati";
        QTest::newRow("three, one wrong") << 3 << 1 << "2";
        QTest::newRow("none allowed, none given") << 0 << 0 << "0";
        // 3 less 5 would be -2; the text stops at 0.
        QTest::newRow("gone beyond") << 3 << 5 << "0";
    }
    void errorsLeft()
    {
        QFETCH(int, budget);
        QFETCH(int, wrong);
        QFETCH(QString, text);
        ProgressFixture f;
        f.run.ErrorBudget = budget;
        f.run.ResultCounts[1] = wrong;
        QCOMPARE(CurrentProgressValues(f.run, 1).errorsLeft, text);
        // The budget is exceeded only by more wrong answers than allowed: 0 of 0 is still within
        // it, 5 of 3 is not, and a negative budget never is.
        QCOMPARE(f.run.errorBudgetExceeded(), budget >= 0 && wrong > budget);
    }

private:
    StatusBandModel m_band;
};

QTEST_GUILESS_MAIN(TestProgressInfo)
#include "tst_progressinfo.moc"
