/*
 * Drives the object returned by AppStatusBar() and reads the results back from a StatusBandModel,
 * so no window is needed. That object is shared by the tests; init() therefore gives it a fresh
 * model each time, and cleanup() detaches the model again. Band 0 carries the message and the
 * first percentage, band 1 the second percentage.
 */
#include "core/StatusBar.h"

#include <QTest>

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_band = StatusBandModel();
        AppStatusBar().setTarget(&m_band);
    }
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    void messageKeepsLeadingSpace()
    {
        AppStatusBar().Message(QStringLiteral("Seleziona la risposta..."));
        QCOMPARE(m_band.caption(0), QStringLiteral(" Seleziona la risposta..."));
        QCOMPARE(AppStatusBar().Message(), QStringLiteral("Seleziona la risposta..."));
    }

    void fillRoundsHalvesToEven_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("shown");
        // Halves go to the even neighbour: 49.5 lies between 49 and 50, 50.5 between 50 and 51,
        // and both show 50. Rounding halves up would give 51 for the second.
        QTest::newRow("49.5") << 49.5 << 50;
        QTest::newRow("50.5") << 50.5 << 50;
        QTest::newRow("33.3") << 33.3 << 33;
        QTest::newRow("beyond 100 unchanged") << 140.0 << 140;
    }
    void fillRoundsHalvesToEven()
    {
        QFETCH(double, percent);
        QFETCH(int, shown);
        AppStatusBar().FillPercent(percent);
        QCOMPARE(m_band.value(0), shown);
        // Counted before FillPercent2 runs, so the single repaint belongs to the first fill.
        QCOMPARE(m_band.repaints, 1);
        AppStatusBar().FillPercent2(percent);
        QCOMPARE(m_band.value(1), shown);
    }

    void resetsTouchTheirOwnBarOnly()
    {
        AppStatusBar().Message(QStringLiteral("x"));
        AppStatusBar().FillPercent(40);
        AppStatusBar().FillPercent2(70);
        m_band.setColours(0, Qt::red, Qt::blue);
        m_band.setColours(1, Qt::green, Qt::yellow);

        AppStatusBar().Reset2();
        QCOMPARE(m_band.value(1), 0);
        QCOMPARE(m_band.endColour(1), QColor(0, 255, 255));
        QCOMPARE(m_band.value(0), 40);
        QCOMPARE(m_band.startColour(0), QColor(Qt::red));
        QCOMPARE(AppStatusBar().Message(), QStringLiteral("x"));

        AppStatusBar().Reset();
        QCOMPARE(m_band.caption(0), QStringLiteral(" Quorilo Player 2000"));
        QCOMPARE(m_band.value(0), 0);
        QCOMPARE(m_band.endColour(0), QColor(0, 255, 255));
    }

private:
    StatusBandModel m_band;
};

QTEST_GUILESS_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
