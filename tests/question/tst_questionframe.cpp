/*
 * Checks which reports an interrupted questionnaire loses or keeps, the closing question built
 * from that, and the placement of the question cover, its label and the information window. The
 * report test builds a questionnaire and its output list from a four-letter code, walks them,
 * drops the lost kinds from a copy of the list and walks again, so it covers the functions in the
 * order they depend on each other. The geometry tests are plain tables of input and expected
 * result, in twips. Qt Test pairs each table with the slot of the same name.
 */
#include "question/InformationWindowPlacement.h"
#include "question/QuestionFrameLayout.h"

#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// One character per report kind 0 to 3: '-' not enabled, 'K' kept on interruption, 'L' not
// kept, 'D' enabled but the respondent chose not to create it.
void buildReports(const QString &kinds, Questionnaire &qn, ReportOutputList &list)
{
    qn.QuestionnairePath = QStringLiteral("/test/exam.qrl");
    for (int kind = 0; kind < 4; ++kind) {
        const QChar c = kinds.at(kind);
        // Flags use -1 for true and 0 for false. The code must hold four characters, one per kind,
        // since at() does not accept an index past the end.
        qn.ReportSettings.ReportKindEnabled[std::size_t(kind)] = c == u'-' ? 0 : -1;
        qn.InterruptKeepsReport[std::size_t(kind)] = c == u'K' ? -1 : 0;
    }
    // The list is built from the settings above, so they must be complete by now. The respondent's
    // choice is stored in the list itself and can only be set afterwards.
    BuildReportOutputList(qn, list);
    for (int kind = 0; kind < 4; ++kind) {
        if (kinds.at(kind) == u'D')
            list.Outputs[FindReportOutput(list, kind)].DoNotCreate = true;
    }
}

} // namespace

class TestQuestionFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void interruptReportWalk_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<bool>("lossSentence");
        QTest::addColumn<bool>("endsNormally");
        QTest::addColumn<QList<int>>("lost");
        // The normal end needs at least one report that survives. It is false both here and when
        // every kind is lost, and only the loss sentence tells these two apart.
        QTest::newRow("no report") << QStringLiteral("----") << false << false << QList<int>();
        QTest::newRow("archive kept, text lost")
            << QStringLiteral("KL--") << true << true << QList<int> {1};
        // Examining stops at no lost kind: the report marked to keep is still written.
        QTest::newRow("archive lost, text kept")
            << QStringLiteral("LK--") << true << true << QList<int> {0};
        QTest::newRow("every kind kept") << QStringLiteral("KKKK") << false << true << QList<int>();
        QTest::newRow("every kind lost")
            << QStringLiteral("LLLL") << true << false << QList<int> {0, 1, 2, 3};
        // Kinds 0 and 2 are enabled but were declined, so they count neither as lost nor as
        // surviving. Kind 1 is the only loss, and kind 3 alone makes the normal end worthwhile.
        QTest::newRow("skipped kinds do not count")
            << QStringLiteral("DLDK") << true << true << QList<int> {1};
        QTest::newRow("only skipped or kept")
            << QStringLiteral("D-DK") << false << true << QList<int>();
        QTest::newRow("a skipped kept kind saves nothing")
            << QStringLiteral("-LD-") << true << false << QList<int> {1};
    }
    void interruptReportWalk()
    {
        QFETCH(QString, kinds);
        QFETCH(bool, lossSentence);
        QFETCH(bool, endsNormally);
        QFETCH(QList<int>, lost);
        Questionnaire qn;
        ReportOutputList list;
        buildReports(kinds, qn, list);

        const InterruptReportWalk walk = WalkInterruptReports(qn, list);
        QCOMPARE(walk.reportLost, lossSentence);
        QCOMPARE(walk.reportSurvives, endsNormally);
        QCOMPARE(walk.lostKinds, lost);
        const QString text = CloseConfirmationText(walk);
        QVERIFY(text.startsWith(QStringLiteral("Un questionario è correntemente in fase di "
                                               "svolgimento. Vuoi veramente uscire dal "
                                               "programma?")));
        // Comparing with the flag tests both directions: the loss sentence must follow the
        // question after one blank line when something is lost, and must be missing otherwise.
        QCOMPARE(text.endsWith(QStringLiteral("?\r\n\r\n") + ReportLossSentence()), lossSentence);

        // The lost kinds are not created by the normal end that follows; the others stay as
        // they were.
        ReportOutputList dropped = list;
        DropLostReports(dropped, walk);
        for (int kind = 0; kind < 4; ++kind) {
            // The index found in the original list is used for the copy as well, so dropping
            // reports must leave the entries and their order alone and change only DoNotCreate.
            // Kinds that are not enabled are looked up too, so they also need an entry.
            const int i = FindReportOutput(list, kind);
            QCOMPARE(dropped.Outputs.at(i).DoNotCreate,
                     list.Outputs.at(i).DoNotCreate || lost.contains(kind));
        }
        // A second walk over the reduced list finds nothing more to lose, while the answer about
        // surviving reports stays the same. Dropping therefore removes only what was already lost.
        const InterruptReportWalk again = WalkInterruptReports(qn, dropped);
        QVERIFY(!again.reportLost);
        QCOMPARE(again.reportSurvives, endsNormally);
    }

    void coverLeavesTheTopStrip()
    {
        QCOMPARE(QuestionCoverRect(9000, 6000), QRect(0, 30, 9000, 5970));
        // The height is not held at 0: an empty area gives 0 - 30 = -30, so a caller can receive a
        // rectangle with negative height.
        QCOMPARE(QuestionCoverRect(0, 0), QRect(0, 30, 0, -30));
    }

    void labelCentring_data()
    {
        QTest::addColumn<double>("coverWidth");
        QTest::addColumn<double>("coverHeight");
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<double>("labelHeight");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("even free space")
            << 9000.0 << 6000.0 << 3000.0 << 300.0 << QPoint(3000, 2850);
        // The free space is rounded to a whole number first and then halved without its remainder:
        // 6001 - 300 = 5701 gives 2850.
        QTest::newRow("odd free space drops the remainder")
            << 9001.0 << 6001.0 << 3000.0 << 300.0 << QPoint(3000, 2850);
        // 2.5 rounds to 2 and 3.5 to 4 before halving.
        QTest::newRow("half twips round to even")
            << 3002.5 << 303.5 << 3000.0 << 300.0 << QPoint(1, 2);
        // A label that is too wide starts left of the cover instead of being held at 0. The free
        // space of -2001 is halved towards zero, giving -1000 and not -1001.
        QTest::newRow("label wider than the cover")
            << 1000.0 << 300.0 << 3001.0 << 300.0 << QPoint(-1000, 0);
    }
    void labelCentring()
    {
        QFETCH(double, coverWidth);
        QFETCH(double, coverHeight);
        QFETCH(double, labelWidth);
        QFETCH(double, labelHeight);
        QFETCH(QPoint, origin);
        QCOMPARE(CentredLabelOrigin(coverWidth, coverHeight, labelWidth, labelHeight), origin);
    }

    void informationWindowLoadPosition_data()
    {
        QTest::addColumn<int>("savedLeft");
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<bool>("toolRead");
        QTest::addColumn<double>("toolLeft");
        QTest::addColumn<QPoint>("position");
        // A saved position of 0, 0 means that none was remembered. The left edge is then the
        // tool's position less the window width of 3240 and a gap of 120, here 8640.
        QTest::newRow("first use: right edge 120 left of the tool")
            << 0 << 0 << true << 12000.0 << QPoint(12000 - 3240 - 120, 120);
        // 10000.5 - 3240 - 120 = 6640.5, a tie that goes to the even 6640.
        QTest::newRow("fractional tool position rounds to even")
            << 0 << 0 << true << 10000.5 << QPoint(6640, 120);
        QTest::newRow("tool unreadable") << 0 << 0 << false << 0.0 << QPoint(4875, 120);
        QTest::newRow("remembered place") << 2000 << 3000 << true << 12000.0 << QPoint(2000, 3000);
        // One coordinate other than 0 is enough to make the saved place count, and it is then used
        // unchanged, including the 0. Testing the coordinates one by one would lose windows left
        // at an edge.
        QTest::newRow("remembered at the left edge")
            << 0 << 900 << true << 12000.0 << QPoint(0, 900);
        QTest::newRow("remembered at the top edge") << 700 << 0 << false << 0.0 << QPoint(700, 0);
    }
    void informationWindowLoadPosition()
    {
        QFETCH(int, savedLeft);
        QFETCH(int, savedTop);
        QFETCH(bool, toolRead);
        QFETCH(double, toolLeft);
        QFETCH(QPoint, position);
        // Two plain columns stand for the optional. When toolRead is false, toolLeft is ignored,
        // so the 0.0 in those rows is a filler and not a tool at position 0.
        const std::optional<double> tool
            = toolRead ? std::optional<double>(toolLeft) : std::nullopt;
        QCOMPARE(InformationWindowLoadPosition(savedLeft, savedTop, tool, 3240), position);
    }

    void informationWindowCaps_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("capped");
        QTest::newRow("design size") << QSize(3240, 1980) << QSize(3240, 1980);
        QTest::newRow("too tall") << QSize(3000, 5000) << QSize(3000, 2340);
        QTest::newRow("too wide") << QSize(9000, 2000) << QSize(3360, 2000);
        // Width and height are capped separately, at 3360 and 2340. One twip over is cut back to
        // the limit, while the limit itself passes unchanged in the next row.
        QTest::newRow("both") << QSize(3361, 2341) << QSize(3360, 2340);
        QTest::newRow("at the limits") << QSize(3360, 2340) << QSize(3360, 2340);
    }
    void informationWindowCaps()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, capped);
        QCOMPARE(CapInformationWindowSize(size), capped);
    }
};

QTEST_GUILESS_MAIN(TestQuestionFrame)
#include "tst_questionframe.moc"
