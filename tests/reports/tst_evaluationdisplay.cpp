/*
 * Checks how the evaluation window turns a tab's string of digits into text, and how far its wait
 * bar grows per tick. Texts go in through setRange and come out through shown, which runs
 * ShowEvaluationTexts on a fresh control and returns what that control holds. The questionnaire
 * and the scores are shared: initTestCase fills them first, and a text set by one test stays for
 * the next.
 */
#include "reports/EvaluationDisplay.h"

#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"

#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTest>

// What the evaluation window shows on a tab, and the wait window's bar.
class TestEvaluationDisplay : public QObject
{
    Q_OBJECT

private:
    Questionnaire m_questionnaire;
    RunState m_run;

    void setRange(int scale, int range, const QString &text)
    {
        m_questionnaire.EvaluationRanges(scale, range).Text = text;
    }

    QString shown(const QString &tabData)
    {
        RichTextDocument control;
        ScriptedMessages messages;
        // QVERIFY returns without a value when it fails, which a function returning QString can't
        // do, hence the lambda. After a failure the control's text is still returned.
        [&] {
            QVERIFY(ShowEvaluationTexts(control, tabData, m_questionnaire, m_run));
        }();
        return control.Text();
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        m_questionnaire.EvaluationRanges.reset(0, 2, 0, 2);
        // A scale's number is the index of its score: scale 0 has 7.5, scale 1 has 3 and scale 2
        // has a third.
        m_run.ScaleScores = {7.5f, 3.0f, float(1.0 / 3)};
    }

    void codes()
    {
        // A code is three digits of scale and three of range: 001 002 gives {1, 2}, 000 001 gives
        // {0, 1}, and the leftover 12 is too short and is dropped.
        QCOMPARE(EvaluationCodes(QStringLiteral("00100200000112")),
                 (QList<EvaluationCode> {{1, 2}, {0, 1}}));
        QCOMPARE(EvaluationCodes(QString()), QList<EvaluationCode>());
    }

    void scoreText_data()
    {
        QTest::addColumn<float>("score");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seven and a half") << 7.5f << QStringLiteral("7.5");
        QTest::newRow("whole") << 3.0f << QStringLiteral("3");
        QTest::newRow("a third, seven digits") << float(1.0 / 3) << QStringLiteral("0.3333333");
        QTest::newRow("negative") << -2.5f << QStringLiteral("-2.5");
    }

    void scoreText()
    {
        QFETCH(float, score);
        QFETCH(QString, expected);
        QCOMPARE(EvaluationScoreText(double(score)), expected);
    }

    void twoCodesOnOneTabGiveTwoTexts()
    {
        setRange(0, 1,
                 QString::fromLatin1(
                     QuestionnaireBuilder::rtfOf(QStringLiteral("Bene: <SCORE> punti"))));
        // The placeholder counts in lower case too, and scale 1's score of 3.0 appears as 3.
        setRange(
            1, 0,
            QString::fromLatin1(QuestionnaireBuilder::rtfOf(QStringLiteral("Storia <score>"))));
        QCOMPARE(shown(QStringLiteral("000001001000")),
                 QStringLiteral("Bene: 7.5 punti\r\nStoria 3"));
    }

    void onlyTheFirstScoreIsReplaced()
    {
        setRange(
            2, 0,
            QString::fromLatin1(QuestionnaireBuilder::rtfOf(QStringLiteral("<SCORE> e <SCORE>"))));
        QCOMPARE(shown(QStringLiteral("002000")), QStringLiteral("0.3333333 e <SCORE>"));
    }

    void aPlainTextIsShownLikeARichOne()
    {
        setRange(0, 1, QString::fromLatin1(QuestionnaireBuilder::rtfOf(QStringLiteral("Primo"))));
        setRange(0, 2, QStringLiteral("Secondo: <SCORE>"));
        // The plain text follows the rich one after the line break, with its score.
        QCOMPARE(shown(QStringLiteral("000001000002")), QStringLiteral("Primo\r\nSecondo: 7.5"));
    }

    void aCodeOutsideTheRangesShowsNothing()
    {
        // Scale 9 and range 9 lie outside the table, yet shown still expects ShowEvaluationTexts
        // to return true.
        QCOMPARE(shown(QStringLiteral("009009")), QString());
    }

    void waitBar_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("closes");
        QTest::newRow("first tick") << 1 << 28 << false;
        QTest::newRow("full after ten") << 10 << 280 << false;
        // 11 times 28 is 308, past the bar's 281 pixels: the width isn't capped, and the window
        // closes on this tick.
        QTest::newRow("closes at eleven") << 11 << 308 << true;
    }

    void waitBar()
    {
        QFETCH(int, tick);
        QFETCH(int, pixels);
        QFETCH(bool, closes);
        // The bar is 4215 twips wide, 15 twips to a pixel: 281 pixels, 28 per tick.
        QCOMPARE(EvaluationWaitBarPixels(tick, 4215, 15), pixels);
        QCOMPARE(EvaluationWaitCloses(tick), closes);
    }
};

QTEST_MAIN(TestEvaluationDisplay)
#include "tst_evaluationdisplay.moc"
