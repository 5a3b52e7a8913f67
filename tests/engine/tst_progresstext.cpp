/*
 * Checks the plain text functions behind the progress display, with no run or window involved.
 * formatPoints and formatPartialScore turn numbers into text with a decimal comma, and
 * progressStatusLine joins the chosen items and the question's points into one line. Each test is
 * driven by a table of input and expected text. The environment is prepared once before them.
 */
#include "engine/ProgressText.h"

#include "support/TestEnvironment.h"

#include <QTest>

class TestProgressText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void points_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 with 2 decimals") << 2.0 << 2 << QStringLiteral("+2,00");
        QTest::newRow("-1.5 with 2 decimals") << -1.5 << 2 << QStringLiteral("-1,50");
        // Zero takes no sign, while positive points take a plus.
        QTest::newRow("0 with 2 decimals") << 0.0 << 2 << QStringLiteral("0,00");
        QTest::newRow("1 with 0 decimals") << 1.0 << 0 << QStringLiteral("+1");
        QTest::newRow("-1 with 0 decimals") << -1.0 << 0 << QStringLiteral("-1");
        QTest::newRow("negative decimals as 0") << 0.0 << -3 << QStringLiteral("0");
        // 2.5 lies exactly between 2 and 3 and goes to the even one, so rounding halves up would
        // give "+3" and fail.
        QTest::newRow("half to even") << 2.5 << 0 << QStringLiteral("+2");
        QTest::newRow("thousands not grouped") << 1234.5 << 1 << QStringLiteral("+1234,5");
    }
    void points()
    {
        QFETCH(double, points);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(formatPoints(points, decimals), text);
    }

    void partialScore_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << QStringLiteral("3");
        QTest::newRow("half") << 2.5 << QStringLiteral("2,5");
        // The single-precision tenth is about 0.1000000015 as a double; rounding to five decimals
        // and dropping trailing zeros brings back "0,1".
        QTest::newRow("single precision tenth") << double(0.1f) << QStringLiteral("0,1");
        QTest::newRow("five decimals at most") << 1.1234567 << QStringLiteral("1,12346");
        QTest::newRow("negative") << -0.75 << QStringLiteral("-0,75");
        // Rounds to zero at five decimals, and the minus sign must go with the digits, or the text
        // would read "-0".
        QTest::newRow("tiny negative is zero") << -0.000001 << QStringLiteral("0");
    }
    void partialScore()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(formatPartialScore(score), text);
    }

    void statusLine_data()
    {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<bool>("showPoints");
        QTest::addColumn<int>("hints");
        QTest::addColumn<QString>("line");
        // Items are joined by a comma in index order. An item left out leaves no gap, so 1 is
        // followed directly by 3.
        QTest::newRow("items 0, 1 and 3")
            << QList<int> {0, 1, 3} << false << 3
            << QStringLiteral("Domanda corrente: 3, Domande totali: 10, Risposte esatte: 2");
        QTest::newRow("points only")
            << QList<int> {} << true << 3
            << QStringLiteral(
                   "Risposta esatta: +1,00, Risposta errata: -0,50, Risposta nulla: 0,00");
        QTest::newRow("hints unlimited")
            << QList<int> {6} << false << -1 << QStringLiteral("Suggerimenti rimasti: Illimitati");
        QTest::newRow("hints left")
            << QList<int> {6} << false << 2 << QStringLiteral("Suggerimenti rimasti: 2");
        // Zero hints is printed as a number; only -1 becomes the word for unlimited. The last item
        // is printed as the text it is given. Points stay out because showPoints is false, even
        // with every item chosen.
        QTest::newRow("every item")
            << QList<int> {0, 1, 2, 3, 4, 5, 6, 7} << false << 0
            << QStringLiteral("Domanda corrente: 3, Domande totali: 10, Punteggio parziale: 1,5, "
                              "Risposte esatte: 2, Risposte errate: 1, Risposte nulle: 0, "
                              "Suggerimenti rimasti: 0, Errori rimasti: Illimitati");
        // With no items and no points the line is empty, without a stray separator.
        QTest::newRow("nothing chosen") << QList<int> {} << false << 3 << QString();
    }
    void statusLine()
    {
        QFETCH(QList<int>, items);
        QFETCH(bool, showPoints);
        QFETCH(int, hints);
        QFETCH(QString, line);
        // The braces set every flag to false, so only the row's items are on.
        std::array<bool, ProgressItemCount> chosen {};
        for (int k : items)
            chosen[std::size_t(k)] = true;
        ProgressValues values;
        values.position = 3;
        values.runQuestionCount = 10;
        values.partialScore = 1.5;
        values.resultCounts = {2, 1, 0};
        values.hintsLeft = hints;
        values.errorsLeft = QStringLiteral("Illimitati");
        // The points and their two decimals are passed in every row but reach the line only when
        // showPoints is set.
        QCOMPARE(progressStatusLine(chosen, values, showPoints, {1.0, -0.5, 0.0}, 2), line);
    }
};

QTEST_GUILESS_MAIN(TestProgressText)
#include "tst_progresstext.moc"
