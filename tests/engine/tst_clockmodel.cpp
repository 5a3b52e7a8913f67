/*
 * Checks the arithmetic of the test clocks without a real timer. makeClockSpec turns stored
 * settings into a ClockSpec, and advanceClock takes that spec with the current count and answers a
 * ClockTick holding the next count and what happened on it. The clock keeps no state of its own:
 * the caller carries the count from one tick to the next, and clockShouldRun decides from the same
 * count whether a clock may start or resume.
 */
#include "core/TextHelpers.h"
#include "engine/ClockModel.h"

#include <QTest>

class TestClockModel : public QObject
{
    Q_OBJECT

private slots:
    void specUnits_data()
    {
        QTest::addColumn<bool>("questionnaireClock");
        QTest::addColumn<int>("unitIsSeconds");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("alertEvery");
        QTest::addColumn<int>("limitSeconds");
        QTest::addColumn<int>("period");
        // Minutes are converted for both the limit and the alert interval: 20 becomes 1200 and 5
        // becomes 300.
        QTest::newRow("questionnaire in minutes") << true << 0 << 20 << 5 << 1200 << 300;
        QTest::newRow("questionnaire in seconds") << true << 1 << 30 << 10 << 30 << 10;
        // Unit 0 means minutes for the questionnaire's clock alone; a question's limit is in
        // seconds whatever the field says, so 20 stays 20.
        QTest::newRow("question ignores its unit field") << false << 0 << 20 << 5 << 20 << 5;
        // 32767 is the largest 16-bit value, and 32767 * 60 = 1966020 needs a wider type, so the
        // multiplication must not be done in 16 bits.
        QTest::newRow("largest limit in minutes does not wrap")
            << true << 0 << 32767 << 0 << 1966020 << 0;
    }
    void specUnits()
    {
        QFETCH(bool, questionnaireClock);
        QFETCH(int, unitIsSeconds);
        QFETCH(int, limit);
        QFETCH(int, alertEvery);
        QFETCH(int, limitSeconds);
        QFETCH(int, period);
        const ClockSpec spec = makeClockSpec(unitIsSeconds, limit, alertEvery, QString(), 1, 1, 0,
                                             questionnaireClock);
        QCOMPARE(spec.limitSeconds, limitSeconds);
        QCOMPARE(spec.alertPeriod, period);
        // The specs here count down, and such a clock starts from its full limit.
        QCOMPARE(spec.initialCount(), limitSeconds);
    }

    // Runs a clock from its start until it expires and answers the tick that expired it.
    void expiresOnTheLimitTick_data()
    {
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<int>("unitIsSeconds");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expiryTick");
        QTest::addColumn<QString>("labelAfterFirst");
        // Counting up goes from 0 to 120 and counting down from 120 to 0, so both directions
        // expire on tick 120. The label after one tick is 00:01 or 01:59.
        QTest::newRow("two minutes up") << false << 0 << 2 << 120 << QStringLiteral("00:01");
        QTest::newRow("two minutes down") << true << 0 << 2 << 120 << QStringLiteral("01:59");
        QTest::newRow("thirty seconds up") << false << 1 << 30 << 30 << QStringLiteral("00:01");
        // With a limit of 1 the first tick is also the one that expires.
        QTest::newRow("one second down") << true << 1 << 1 << 1 << QStringLiteral("00:00");
    }
    void expiresOnTheLimitTick()
    {
        QFETCH(bool, countDown);
        QFETCH(int, unitIsSeconds);
        QFETCH(int, limit);
        QFETCH(int, expiryTick);
        QFETCH(QString, labelAfterFirst);
        const ClockSpec spec
            = makeClockSpec(unitIsSeconds, limit, 0, QString(), countDown, 1, 0, true);
        std::int32_t count = spec.initialCount();
        // A fresh clock must be allowed to start, and the last line of the test asks the same
        // question of the finished one.
        QVERIFY(clockShouldRun(spec, count));
        int tick = 0;
        for (;;) {
            const ClockTick result = advanceClock(spec, count);
            ++tick;
            QCOMPARE(result.firstTick, tick == 1);
            if (tick == 1)
                QCOMPARE(FormatElapsedTime(result.count), labelAfterFirst);
            // The new count has to be stored before leaving on expiry, because the checks after
            // the loop look at the final value.
            count = result.count;
            if (result.expired)
                break;
            // Ends the test with a failure if a clock never expires, instead of looping for ever.
            QVERIFY(tick < 100000);
        }
        QCOMPARE(tick, expiryTick);
        QCOMPARE(FormatElapsedTime(count),
                 countDown ? QStringLiteral("00:00")
                           : FormatElapsedTime(limit * (unitIsSeconds ? 1 : 60)));
        QVERIFY(!clockShouldRun(spec, count));
    }

    void shouldRun_data()
    {
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("runs");
        // A limit of 0 means no clock. Counting up, 0 has already reached the limit; counting
        // down, nothing is left to run.
        QTest::newRow("limit 0 up never starts") << false << 0 << 0 << false;
        QTest::newRow("limit 0 down never starts") << true << 0 << 0 << false;
        // A count between the two ends resumes: 12 is above 0 when counting down, and 8 is below
        // 20 when counting up.
        QTest::newRow("revisit down, 12 left") << true << 20 << 12 << true;
        QTest::newRow("revisit up, 8 elapsed") << false << 20 << 8 << true;
        QTest::newRow("ran out down") << true << 20 << 0 << false;
        QTest::newRow("ran out up") << false << 20 << 20 << false;
    }
    void shouldRun()
    {
        QFETCH(bool, countDown);
        QFETCH(int, limit);
        QFETCH(int, count);
        QFETCH(bool, runs);
        const ClockSpec spec = makeClockSpec(0, limit, 0, QString(), countDown, 1, 0, false);
        QCOMPARE(clockShouldRun(spec, count), runs);
    }

    void revisitIsNotAFirstTick()
    {
        // A question seen again after 8 of its 20 seconds goes on from 12 and plays no
        // once-only alert.
        const ClockSpec spec = makeClockSpec(0, 20, 0, QStringLiteral("a.wav"), 1, 1, 0, false);
        // The first tick is recognised from the count, not from a flag: 12 is not the starting
        // count of 20, so this tick is an ordinary one although it is the first call made here.
        const ClockTick tick = advanceClock(spec, 12);
        QCOMPARE(tick.count, 11);
        QVERIFY(!tick.firstTick);
        QVERIFY(!tick.alert);
    }

    void barPercent_data()
    {
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("percent");
        QTest::newRow("down at start") << true << 60 << 100;
        QTest::newRow("down after first tick") << true << 59 << 98;
        QTest::newRow("down at expiry") << true << 0 << 0;
        // The percentage is cut, not rounded: 1 of 60 is 1.67 and gives 1. Likewise 59 of 60 is
        // 98.33 and gives 98.
        QTest::newRow("up after first tick") << false << 1 << 1;
        QTest::newRow("up at expiry") << false << 60 << 100;
    }
    void barPercent()
    {
        QFETCH(bool, countDown);
        QFETCH(int, count);
        QFETCH(int, percent);
        const ClockSpec spec = makeClockSpec(1, 60, 0, QString(), countDown, 1, 2, false);
        QCOMPARE(clockBarPercent(spec, count), percent);
    }

    void alertTicks_data()
    {
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QList<int>>("alertCounts");
        // The alert at 0 falls on the same tick as the expiry, so the last tick can carry both.
        QTest::newRow("every 10 down from 30")
            << true << 30 << 10 << QStringLiteral("a.wav") << QList<int> {20, 10, 0};
        // An interval of 0 asks for one alert on the first tick, which is count 29 when counting
        // down from 30.
        QTest::newRow("every 0 once, first tick")
            << true << 30 << 0 << QStringLiteral("a.wav") << QList<int> {29};
        QTest::newRow("every 0 up, first tick")
            << false << 5 << 0 << QStringLiteral("a.wav") << QList<int> {1};
        // The clock expires at 5, which is not a multiple of 2, so expiry by itself brings no
        // alert.
        QTest::newRow("every 2 up")
            << false << 5 << 2 << QStringLiteral("a.wav") << QList<int> {2, 4};
        QTest::newRow("no sound, no alert") << true << 30 << 10 << QString() << QList<int> {};
    }
    void alertTicks()
    {
        QFETCH(bool, countDown);
        QFETCH(int, limit);
        QFETCH(int, every);
        QFETCH(QString, sound);
        QFETCH(QList<int>, alertCounts);
        const ClockSpec spec = makeClockSpec(0, limit, every, sound, countDown, 1, 0, false);
        std::int32_t count = spec.initialCount();
        QList<int> alerts;
        for (;;) {
            const ClockTick tick = advanceClock(spec, count);
            count = tick.count;
            // The alert is collected before the loop looks at expiry, or the alert at count 0
            // would be missed.
            if (tick.alert)
                alerts << count;
            if (tick.expired)
                break;
        }
        QCOMPARE(alerts, alertCounts);
    }
};

QTEST_GUILESS_MAIN(TestClockModel)
#include "tst_clockmodel.moc"
