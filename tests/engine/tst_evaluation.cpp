/*
 * Checks how scale scores turn into evaluation texts and how time spent adds points to those
 * scores. Helpers turn nested brace lists into the bounded tables the engine reads, with each
 * scale's count in its first cell. The lookup tests compare hit codes, and the showing test runs
 * the whole step against fake windows that record what was opened. The time tests fill a fixture,
 * call AddTimeScore for a question position or for the whole test, and read ScaleScores, which
 * that call adds to.
 */
#include "engine/Evaluation.h"

#include "EngineFakes.h"
#include "RunFakes.h"

#include <QTest>

namespace {

using Bounds = QList<QPair<double, double>>;

// Ranges per scale; range 0 of each scale carries the count.
BoundedArray2D<EvaluationRange> ranges(const QList<Bounds> &scales)
{
    // Starts at 1 so that cell 0 exists even if every scale's list is empty, because the count is
    // written there unconditionally.
    int most = 1;
    for (const Bounds &b : scales)
        most = qMax(most, int(b.size()));
    // Bounds are inclusive, hence the minus ones. The longest scale sets the width, so shorter
    // scales leave spare cells that only RangeCount marks as unused.
    BoundedArray2D<EvaluationRange> table(0, int(scales.size()) - 1, 0, most - 1);
    for (int s = 0; s < scales.size(); ++s) {
        table(s, 0).RangeCount = qint16(scales.at(s).size());
        for (int i = 0; i < scales.at(s).size(); ++i) {
            table(s, i).MinScore = float(scales.at(s).at(i).first);
            table(s, i).MaxScore = float(scales.at(s).at(i).second);
            table(s, i).Text = QStringLiteral("range %1.%2 <SCORE>").arg(s).arg(i);
        }
    }
    return table;
}

// Joins the codes with blanks. A code is three digits of scale and three of range, so scale 1,
// range 0 gives 001000; no hits give an empty string.
QString codes(const QList<EvaluationHit> &hits)
{
    QString text;
    for (const EvaluationHit &hit : hits)
        text += evaluationHitCode(hit) + QLatin1Char(' ');
    return text.trimmed();
}

struct Band
{
    // Both bounds belong to the band. They are seconds for a question; for the whole test
    // UnitIsSeconds chooses between minutes and seconds.
    double from;
    double to;
    double points;
    // 0 accepts any result, even an unjudged one; 1 wants a right answer and 3 a null one.
    int filter;
};

// Same layout as ranges(): band 0 of each scale holds BandCount, and an empty list leaves that
// count at 0.
BoundedArray2D<TimeBand> bands(const QList<QList<Band>> &scales)
{
    int most = 1;
    for (const QList<Band> &b : scales)
        most = qMax(most, int(b.size()));
    BoundedArray2D<TimeBand> table(0, int(scales.size()) - 1, 0, most - 1);
    for (int s = 0; s < scales.size(); ++s) {
        table(s, 0).BandCount = qint16(scales.at(s).size());
        for (int j = 0; j < scales.at(s).size(); ++j) {
            const Band &b = scales.at(s).at(j);
            table(s, j).FromTime = float(b.from);
            table(s, j).ToTime = float(b.to);
            table(s, j).Points = float(b.points);
            table(s, j).ResultFilter = qint16(b.filter);
        }
    }
    return table;
}

struct BandFixture
{
    Questionnaire qn;
    RunState run;

    BandFixture()
    {
        qn = makeQuestionnaire({makeQuestion(QuestionType::MultipleChoice, 2, 2)}, 2);
        run.RunQuestionCount = 1;
        // Positions count from 1, so entry 0 is a filler and the per-question lists need two
        // elements for one question.
        run.QuestionOrder = {0, 1};
        run.QuestionStates.resize(2);
        run.ScaleScores = {0, 0};
        run.Judgements.resize(2);
    }
};

} // namespace

// The class has no data members: each slot builds its own questionnaire and run, so no test
// depends on another having run first.
class TestEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void rangeLookup_data()
    {
        QTest::addColumn<QList<Bounds>>("table");
        QTest::addColumn<QList<double>>("scores");
        QTest::addColumn<QString>("hits");
        // Score 10 fits both ranges, yet only range 0 is reported: a scale yields at most one hit.
        QTest::newRow("lower bound inclusive, first range wins")
            << QList<Bounds> {{{0, 10}, {10, 20}}} << QList<double> {10} << "000000";
        QTest::newRow("upper bound inclusive")
            << QList<Bounds> {{{0, 10}, {11, 20}}} << QList<double> {20} << "000001";
        QTest::newRow("between ranges")
            << QList<Bounds> {{{0, 10}, {11, 20}}} << QList<double> {10.5} << "";
        // Scores pair with scales by index: 7 is in range 1 of scale 0, -2 in range 0 of scale 1,
        // and 55 fits both ranges of scale 2, where the first wins.
        QTest::newRow("several scales")
            << QList<Bounds> {{{0, 5}, {6, 9}}, {{-5, 0}}, {{0, 100}, {50, 60}}}
            << QList<double> {7, -2, 55} << "000001 001000 002000";
        // Scale 1 still has a cell 0 in the table, and only its count of 0 keeps that cell out of
        // the search.
        QTest::newRow("a scale without range")
            << QList<Bounds> {{{0, 5}}, {}, {{0, 5}}} << QList<double> {3, 0, 9} << "000000";
        QTest::newRow("negative range")
            << QList<Bounds> {{{-10, -1}}} << QList<double> {-3.5} << "000000";
    }
    void rangeLookup()
    {
        QFETCH(QList<Bounds>, table);
        QFETCH(QList<double>, scores);
        QFETCH(QString, hits);
        QCOMPARE(codes(FindEvaluationRanges(ranges(table), scores)), hits);
    }

    void countBeyondTheStoredRangesFindsNoPhantom()
    {
        BoundedArray2D<EvaluationRange> table = ranges({{{5, 6}}});
        table(0, 0).RangeCount = 4; // claims ranges that are not stored, whose bounds would read 0
        QVERIFY(FindEvaluationRanges(table, {0}).isEmpty());
    }

    void percentageOption()
    {
        Questionnaire qn = makeQuestionnaire({makeQuestion(QuestionType::MultipleChoice, 2)});
        qn.Questions[1].ResultPoints(0, 0) = 16;
        qn.EvaluationOptions[0] = 1;
        RunState run;
        run.RunQuestionCount = 1;
        run.QuestionOrder = {0, 1};
        run.QuestionStates.resize(2);
        run.ScaleScores = {12};
        QCOMPARE(EvaluationScore(qn, run, 0), 75.0);
        // With the option off the score itself comes back, rounded to five decimals. The float
        // nearest one third is about 0.33333334, which QCOMPARE would not accept as 0.33333.
        qn.EvaluationOptions[0] = 0;
        run.ScaleScores = {float(1.0 / 3.0)};
        QCOMPARE(EvaluationScore(qn, run, 0), 0.33333);
    }

    void tabs()
    {
        BoundedArray<NameValuePair> names(0, 2);
        names[0].Name = QStringLiteral("Totale");
        names[1].Name = QStringLiteral("Logica");
        names[2].Name = QStringLiteral("Memoria");
        const QList<EvaluationHit> hits = {{0, 1}, {1, 0}, {2, 3}};
        QCOMPARE(EvaluationTabs(hits, names, false),
                 (QList<EvaluationTab> {{QStringLiteral("Totale"), QStringLiteral("000001")},
                                        {QStringLiteral("Logica"), QStringLiteral("001000")},
                                        {QStringLiteral("Memoria"), QStringLiteral("002003")}}));
        // The joined form is one tab without caption. Its codes have no separator, so their fixed
        // width of six digits is what keeps them apart.
        const QList<EvaluationTab> one = EvaluationTabs(hits, names, true);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.at(0).caption, QString());
        QCOMPARE(one.at(0).data, QStringLiteral("000001001000002003"));
    }

    void showing_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<bool>("noWindow");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("objects");
        QTest::newRow("window with objects")
            << true << false << false << QStringList {QStringLiteral("evaluation")}
            << QStringList {QStringLiteral("0:1:ok.png")};
        QTest::newRow("wait window first")
            << true << true << false
            << QStringList {QStringLiteral("evaluation wait"), QStringLiteral("evaluation")}
            << QStringList {QStringLiteral("0:1:ok.png")};
        QTest::newRow("wait window, then nothing")
            << true << true << true << QStringList {QStringLiteral("evaluation wait")}
            << QStringList {};
        // Without a hit even the wait window stays closed, although its option is on.
        QTest::newRow("no range found")
            << false << true << false << QStringList {} << QStringList {};
    }
    void showing()
    {
        QFETCH(bool, found);
        QFETCH(bool, wait);
        QFETCH(bool, noWindow);
        QFETCH(QStringList, log);
        QFETCH(QStringList, objects);
        Questionnaire qn = makeQuestionnaire({makeQuestion(QuestionType::MultipleChoice, 2, 2)}, 2);
        // Scale 1 covers 0 to 1 but scores 3, so it yields no hit in any row. Scale 0 decides: 7
        // falls in its range 1, 11 in none.
        qn.EvaluationRanges = ranges({{{0, 5}, {6, 10}}, {{0, 1}}});
        qn.EvaluationRanges(0, 1).Object.FileName = QStringLiteral("ok.png");
        qn.EvaluationOptions[1] = wait ? 1 : 0;
        qn.EvaluationOptions[2] = noWindow ? 1 : 0;
        RunState run;
        run.ScaleScores = {found ? 7.0f : 11.0f, 3.0f};
        run.EvaluationTexts = {QStringLiteral("old")};
        QStringList shown;
        FakeResultWindows windows(shown);
        FakeObjectWindows objectWindows;
        EngineServices services;
        services.results = &windows;
        services.objects = &objectWindows;
        ShowEvaluation(qn, run, services);
        QCOMPARE(shown, log);
        QCOMPARE(objectWindows.opened, objects);
        // The old entry is replaced by one entry per scale, empty where no range fits. The texts
        // are filled even when the evaluation window is suppressed.
        QCOMPARE(
            run.EvaluationTexts,
            (QStringList {found ? QStringLiteral("plain:range 0.1 7") : QString(), QString()}));
        if (!log.contains(QStringLiteral("evaluation")))
            return;
        QCOMPARE(windows.tabs, (QList<EvaluationTab> {{QString(), QStringLiteral("000001")}}));
    }

    void questionBands_data()
    {
        QTest::addColumn<QList<Band>>("scaleBands");
        // Tenths of a second, while the bands are in seconds: 123 means 12.3 s.
        QTest::addColumn<int>("timeSpent");
        QTest::addColumn<int>("resultClass");
        QTest::addColumn<bool>("judged");
        QTest::addColumn<double>("score");
        const QList<Band> zeroToThirty = {{0, 30, 2, 0}};
        QTest::newRow("12.3 seconds in 0-30") << zeroToThirty << 123 << 0 << true << 2.0;
        QTest::newRow("exactly 30.0 seconds") << zeroToThirty << 300 << 0 << true << 2.0;
        QTest::newRow("30.1 seconds is out") << zeroToThirty << 301 << 0 << true << 0.0;
        // 12.3f times 10 is 123.0000019 in doubles but 123 in the bands' own floats.
        QTest::newRow("12.3 to 12.3 seconds holds 123 tenths")
            << QList<Band> {{12.3, 12.3, 2, 0}} << 123 << 0 << true << 2.0;
        QTest::newRow("12.3 to 12.3 seconds misses 124 tenths")
            << QList<Band> {{12.3, 12.3, 2, 0}} << 124 << 0 << true << 0.0;
        QTest::newRow("filter 1 on a right answer")
            << QList<Band> {{0, 30, 2, 1}} << 100 << 0 << true << 2.0;
        QTest::newRow("filter 1 on a wrong answer")
            << QList<Band> {{0, 30, 2, 1}} << 100 << 1 << true << 0.0;
        QTest::newRow("filter 3 on a null answer")
            << QList<Band> {{0, 30, 2, 3}} << 100 << 2 << true << 2.0;
        // Class 0 alone would pass as a right answer, so filter 1 must also look at Judged.
        QTest::newRow("never judged: filter 1 earns nothing")
            << QList<Band> {{0, 30, 2, 1}} << 100 << 0 << false << 0.0;
        QTest::newRow("never judged: filter 0 earns")
            << QList<Band> {{0, 30, 2, 0}} << 100 << 0 << false << 2.0;
        // 15 s lies in both bands and each one pays, 2 + 0.5 = 2.5. Unlike the range lookup, the
        // search does not end at the first match.
        QTest::newRow("overlapping bands both add")
            << QList<Band> {{0, 30, 2, 0}, {10, 20, 0.5, 0}} << 150 << 0 << true << 2.5;
        QTest::newRow("negative points lower")
            << QList<Band> {{60, 120, -1.5, 0}} << 900 << 1 << true << -1.5;
    }
    void questionBands()
    {
        QFETCH(QList<Band>, scaleBands);
        QFETCH(int, timeSpent);
        QFETCH(int, resultClass);
        QFETCH(bool, judged);
        QFETCH(double, score);
        BandFixture f;
        // Scale 0 gets no bands, so its score staying 0 shows that the points went to scale 1
        // alone.
        f.qn.Questions[1].TimeBands = bands({{}, scaleBands});
        QuestionState &state = f.run.QuestionStates[1];
        state.Shown = true;
        state.TimeSpent = timeSpent;
        state.ResultClass = ResultClass(resultClass);
        f.run.Judgements[1].Judged = judged;
        AddTimeScore(f.qn, f.run, 1);
        QCOMPARE(double(f.run.ScaleScores.at(1)), score);
        QCOMPARE(double(f.run.ScaleScores.at(0)), 0.0);
    }

    void neverShownEarnsNoBand()
    {
        BandFixture f;
        f.qn.Questions[1].TimeBands = bands({{{0, 30, 2, 0}}});
        // Being judged is not enough: with Shown left unset, even a band with filter 0 pays
        // nothing.
        f.run.Judgements[1].Judged = true;
        AddTimeScore(f.qn, f.run, 1);
        QCOMPARE(double(f.run.ScaleScores.at(0)), 0.0);
    }

    void wholeTestBands_data()
    {
        QTest::addColumn<int>("unitIsSeconds");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<double>("score");
        QTest::newRow("minutes: 0-5 covers 300 s") << 0 << 300 << 3.0;
        QTest::newRow("minutes: 301 s is out") << 0 << 301 << 0.0;
        QTest::newRow("seconds: 0-5 covers 5 s") << 1 << 5 << 3.0;
        QTest::newRow("seconds: 6 s is out") << 1 << 6 << 0.0;
    }
    void wholeTestBands()
    {
        QFETCH(int, unitIsSeconds);
        QFETCH(int, seconds);
        QFETCH(double, score);
        BandFixture f;
        f.qn.QuestionnaireTimer.UnitIsSeconds = qint16(unitIsSeconds);
        // The whole test's filter is ignored.
        f.qn.QuestionnaireTimeBands = bands({{{0, 5, 3, 2}}});
        f.run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
        // The extra 900 ms must be dropped: 300.9 s counts as 300 and still fits 5 minutes, where
        // rounding up would give 301 and lose the points.
        f.run.RunEnd = f.run.RunStart.addMSecs(seconds * 1000 + 900);
        // Position -1 selects the questionnaire's own bands and the run's start and end instead of
        // a question's.
        AddTimeScore(f.qn, f.run, -1);
        QCOMPARE(double(f.run.ScaleScores.at(0)), score);
    }

    // The bounds in the bands' own floats, and the run's length as the reports show it: the
    // whole seconds between its two times as shown.
    void wholeTestBandBounds_data()
    {
        QTest::addColumn<int>("unitIsSeconds");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("startMs"); // past 09:00:00
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<double>("score");
        // 0.1f times 60 is 6.0000001 in doubles but 6 in floats.
        QTest::newRow("0.1 to 0.1 minutes holds 6 s") << 0 << 0.1 << 0.1 << 0 << 6000 << 3.0;
        // The run goes from 0.9 s to 16.1 s past nine. Only 15.2 s pass, but the shown seconds are
        // 0 and 16, so the length is 16; truncating the elapsed time would give 15.
        QTest::newRow("20.9 s to 36.1 s is shown as 16 s")
            << 1 << 16.0 << 16.0 << 900 << 15200 << 3.0;
        QTest::newRow("20.9 s to 36.1 s is not 15 s") << 1 << 15.0 << 15.0 << 900 << 15200 << 0.0;
        QTest::newRow("20.1 s to 35.9 s is shown as 15 s")
            << 1 << 15.0 << 15.0 << 100 << 15800 << 3.0;
    }
    void wholeTestBandBounds()
    {
        QFETCH(int, unitIsSeconds);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, startMs);
        QFETCH(int, elapsedMs);
        QFETCH(double, score);
        BandFixture f;
        f.qn.QuestionnaireTimer.UnitIsSeconds = qint16(unitIsSeconds);
        f.qn.QuestionnaireTimeBands = bands({{{from, to, 3, 0}}});
        f.run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)).addMSecs(startMs);
        f.run.RunEnd = f.run.RunStart.addMSecs(elapsedMs);
        AddTimeScore(f.qn, f.run, -1);
        QCOMPARE(double(f.run.ScaleScores.at(0)), score);
    }

    void storedBandsAreNotChanged()
    {
        BandFixture f;
        f.qn.QuestionnaireTimeBands = bands({{{0, 5, 3, 0}}});
        f.run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
        f.run.RunEnd = f.run.RunStart.addSecs(60);
        AddTimeScore(f.qn, f.run, -1);
        // The second call would expose bounds converted in place, since ToTime would no longer
        // read 5. Points are added on each call, 3 + 3 = 6, so a caller that wants them once must
        // call once.
        AddTimeScore(f.qn, f.run, -1);
        QCOMPARE(double(f.qn.QuestionnaireTimeBands(0, 0).ToTime), 5.0);
        QCOMPARE(double(f.run.ScaleScores.at(0)), 6.0);
    }
};

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
