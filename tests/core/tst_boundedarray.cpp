/*
 * Checks arrays whose lower bound may be any number, in one and two dimensions, and the bounds a
 * new Questionnaire gives its own arrays. Reads outside the bounds must give a default value, and
 * writes outside them must warn and leave the elements alone. Which of the two applies depends on
 * constness, so the tests read through const references or std::as_const().
 */
#include "core/BoundedArray.h"
#include "core/Questionnaire.h"

#include <QTest>

class TestBoundedArray : public QObject
{
    Q_OBJECT

private slots:
    void boundsAndCheckedAccess_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("size");
        QTest::newRow("0 To 0") << 0 << 0 << 1;
        QTest::newRow("-4 To -1") << -4 << -1 << 4;
        QTest::newRow("1 To 3") << 1 << 3 << 3;
        QTest::newRow("upper below lower is empty") << 5 << 4 << 0;
        QTest::newRow("full Int16 range") << -32768 << 32767 << 65536;
    }
    void boundsAndCheckedAccess()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, size);
        BoundedArray<int> a(lower, upper);
        QCOMPARE(a.size(), size);
        QCOMPARE(a.lower(), lower);
        // For 5 To 4 the size is 0 and the upper bound 5 + 0 - 1 = 4, so an empty array keeps the
        // bounds it was given.
        QCOMPARE(a.upper(), lower + size - 1);
        if (size > 0) {
            a[lower] = 7;
            a[a.upper()] = 9;
            // With a single element both writes hit the same place and the 9 replaces the 7.
            QCOMPARE(a[lower], size == 1 ? 9 : 7);
            QCOMPARE(a.value(a.upper()), 9);
        }
        const BoundedArray<int> &c = a;
        QCOMPARE(c[lower - 1], 0);
        QCOMPARE(c[a.upper() + 1], 0);
        QCOMPARE(c.value(a.upper() + 1, -5), -5);
        QVERIFY(!c.contains(a.upper() + 1));
    }

    void writeOutsideBoundsTouchesNoElement()
    {
        BoundedArray<QString> a(-4, -1);
        for (int i = -4; i <= -1; ++i)
            a[i] = QString::number(i);
        QTest::ignoreMessage(QtWarningMsg, "BoundedArray: write at 0 outside -4 To -1");
        a[0] = QStringLiteral("lost");
        QTest::ignoreMessage(QtWarningMsg, "BoundedArray: write at -5 outside -4 To -1");
        // The array is not const, so even this read takes the writing path and warns. The empty
        // result shows that the "lost" text from the write before does not turn up here.
        QCOMPARE(a[-5], QString());
        for (int i = -4; i <= -1; ++i)
            QCOMPARE(std::as_const(a)[i], QString::number(i));
    }

    void twoDimensionsSecondIndexFastest()
    {
        BoundedArray2D<int> a(0, 2, -1, 1);
        QCOMPARE(a.size(), 9);
        int n = 0;
        for (int i = 0; i <= 2; ++i)
            for (int j = -1; j <= 1; ++j)
                a(i, j) = n++;
        // Walking the storage must give 0 to 8 in the order of filling: (0, -1) is 0, (0, 0) is 1
        // and (1, -1) is 3.
        int expected = 0;
        for (int v : std::as_const(a))
            QCOMPARE(v, expected++);
        QCOMPARE(std::as_const(a)(3, 0), 0);
        QCOMPARE(std::as_const(a)(0, 2), 0);
        QCOMPARE(a.value(2, 1), 8);
        QTest::ignoreMessage(QtWarningMsg,
                             "BoundedArray2D: write at (1, 2) outside (0 To 2, -1 To 1)");
        a(1, 2) = 99;
        // Without a check on each index, (1, 2) would land at 1 * 3 + 3 = 6, which is the place of
        // (2, -1). Its value must still be 6 and not 99.
        QCOMPARE(a(2, -1), 6);
    }

    void freshQuestionnaireHasTheDesignsShape()
    {
        const Questionnaire q;
        QCOMPARE(q.Questions.lower(), 0);
        QCOMPARE(q.Questions.upper(), 0);
        QCOMPARE(q.FunctionUseCounts.lower(), -4);
        QCOMPARE(q.FunctionUseCounts.upper(), -1);
        QVERIFY(q.ScoreScales.isEmpty());
        // Index 5 lies outside 0 To 0, and since q is const the read gives a default element.
        QCOMPARE(q.Questions[5].QuestionType, QuestionType(0));
    }
};

QTEST_GUILESS_MAIN(TestBoundedArray)
#include "tst_boundedarray.moc"
