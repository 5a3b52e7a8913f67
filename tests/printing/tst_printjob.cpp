/*
 * Follows a print run from the choice of questions to the finished pages, PDF or printer jobs. The
 * smaller tests call one stage each, such as selection, shuffling, answer columns, headers and the
 * solutions sign, and read back the page operations or the words of a saved PDF. The later ones
 * run the layout or the print job as a whole. Random draws are scripted wherever an exact order is
 * expected. The remembered answer order and the page cuts are state outside the documents, so
 * tests start, stop or reset them around their use.
 */
#include <QtTest>

#include "Platform/PageDocument.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "core/StatusBar.h"
#include "core/TextHelpers.h"
#include "engine/RandomSource.h"
#include "engine/RunState.h"
#include "printing/AnswerLayout.h"
#include "printing/PageOverlays.h"
#include "printing/PrintJob.h"
#include "printing/QuestionSelection.h"
#include "printing/TextBlocks.h"
#include "support/FakePrinterSystem.h"
#include "support/PageOpsTools.h"
#include "support/PdfTools.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

namespace {

// A folder of this test's own, so that no other test's files meet these.
QDir scratchDir()
{
    // Being static, the folder is created at the first call, shared by the tests that ask for it,
    // and removed when the program ends. File names in it must therefore differ between tests, or
    // a later one overwrites an earlier one.
    static QTemporaryDir dir;
    return QDir(dir.path());
}

using Kind = PageOp::Kind;

// Answers its values in turn, then 0.
class ScriptedRandom final : public RandomSource
{
public:
    // Without values each draw gives 0, which suits tests where the order does not matter.
    explicit ScriptedRandom(QList<double> values = {})
        : m_values(std::move(values))
    { }
    double next() override { return m_values.isEmpty() ? 0.0 : m_values.takeFirst(); }
    QList<double> m_values;
};

// A questionnaire of one question whose answers are `answers`, its text file written.
Questionnaire withAnswers(QuestionType type, const QStringList &answers, const QString &dir)
{
    Questionnaire q;
    q.QuestionCount = 1;
    // The bounds are 0 and 1 because questions are numbered from 1; entry 0 is not used here.
    q.Questions.reset(0, 1);
    QuestionRecord &question = q.Questions[1];
    question.QuestionType = type;
    question.AnswerCount = qint16(answers.size());
    // The file name is fixed, so a second call with the same folder replaces the text of the
    // first. The tests print a questionnaire before they build the next one.
    question.TextFile
        = writeTestFile(dir + QStringLiteral("/answers.tex"),
                        QuestionnaireBuilder::questionBlock(QStringLiteral("Q"), answers));
    q.PrintSettings.TextStyles[6].Font.Name = QStringLiteral("Arial");
    q.PrintSettings.TextStyles[6].Font.Size = 10;
    // In the plain style the answers arrive as text operations, which the tests can find by their
    // text.
    q.PrintSettings.TextStyles[6].PlainText = 1;
    return q;
}

// The x of every answer text printed, in order.
QList<int> answerColumns(const PageDocument &doc, const QString &prefix)
{
    // Marks and labels are text operations too, so the answers are picked out by a common prefix.
    // An empty prefix matches each text operation.
    QList<int> xs;
    for (const PageOp &op : opsOf(doc, Kind::Text)) {
        if (op.text.startsWith(prefix))
            xs << op.at.x();
    }
    return xs;
}

} // namespace

class tst_PrintJob : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
    }

    // Mode 0 takes all questions, 1 draws at random and 2 takes an interval. The last column is
    // what the list holds after the call, on failure as well.
    void selection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<qint16>>("selection");
        QTest::newRow("all") << 0 << 1 << 1 << 4 << true << QList<qint16>({1, 2, 3, 4});
        QTest::newRow("interval 3..3") << 2 << 3 << 3 << 6 << true << QList<qint16>({3});
        QTest::newRow("interval 2..5") << 2 << 2 << 5 << 6 << true << QList<qint16>({2, 3, 4, 5});
        // A reversed interval fails and leaves the list as it was, here with the 9 put in before
        // the call.
        QTest::newRow("interval 5..3") << 2 << 5 << 3 << 6 << false << QList<qint16>({9});
        QTest::newRow("no questions") << 0 << 1 << 1 << 0 << true << QList<qint16>({0});
        // With no questions the result is a lone 0 and success, even for the reversed interval
        // 5..3, so the empty questionnaire takes precedence over the interval check.
        QTest::newRow("no questions, interval") << 2 << 5 << 3 << 0 << true << QList<qint16>({0});
        QTest::newRow("no questions, random") << 1 << 1 << 1 << 0 << true << QList<qint16>({0});
    }
    void selection()
    {
        QFETCH(int, mode);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, questions);
        QFETCH(bool, ok);
        QFETCH(QList<qint16>, selection);
        ScriptedMessages messages;
        ScriptedRandom random;
        QuestionChoice choice;
        choice.mode = mode;
        choice.from = from;
        choice.to = to;
        // 9 is no question of these rows, so finding it afterwards means that the list was not
        // touched.
        QList<qint16> built = {9};
        QCOMPARE(BuildQuestionSelection(choice, questions, built, random), ok);
        QCOMPARE(built, selection);
        // The message belongs to the failure alone: a successful selection must stay silent.
        QCOMPARE(messages->texts(),
                 ok ? QStringList()
                    : QStringList({QStringLiteral("La domanda inferiore dell'intervallo "
                                                  "specificato deve essere minore della domanda "
                                                  "superiore.")}));
    }

    void shuffleExactPermutation()
    {
        // Four numbers: draws 3, 0, 1, 0 of the remaining 4, 3, 2 and 1.
        ScriptedRandom random({0.9, 0.0, 0.5, 0.0});
        QList<qint16> values = {1, 2, 3, 4};
        ShuffleIndexArray(values, random);
        // The expected order also fixes how the gap is closed. 4 is taken first, then 1, whose
        // place goes to the last number left, giving 3 2. Index 1 of that is 2, and 3 remains. Had
        // the rest kept its order, the result would be 4 1 3 2.
        QCOMPARE(values, QList<qint16>({4, 1, 2, 3}));
        QList<qint16> one = {7};
        ShuffleIndexArray(one, random);
        QCOMPARE(one, QList<qint16>({7}));
    }

    void randomChoice()
    {
        QuestionChoice choice;
        choice.mode = QuestionChoice::Random;
        choice.count = 5;
        // As many questions as there are: the sorted result must be 1 to 5, which rules out both
        // duplicates and gaps.
        ScriptedRandom all({0.3, 0.7, 0.1, 0.9, 0.5});
        QList<qint16> selection;
        QVERIFY(BuildQuestionSelection(choice, 5, selection, all));
        QList<qint16> sorted = selection;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, QList<qint16>({1, 2, 3, 4, 5}));
        // One question: every question can be the one, the last included.
        choice.count = 1;
        QSet<qint16> reached;
        for (int r = 0; r < 5; ++r) {
            // The draws are 0.1, 0.3, 0.5, 0.7 and 0.9, the middle of each fifth. Times 5 they
            // fall on the indexes 0 to 4. A range one too short would turn 0.9 into 3.6 and miss
            // the last question.
            ScriptedRandom one({(r + 0.5) / 5});
            QVERIFY(BuildQuestionSelection(choice, 5, selection, one));
            QCOMPARE(selection.size(), 1);
            reached.insert(selection[0]);
        }
        QCOMPARE(reached.size(), 5);
    }

    // The columns must be wider than the widest answer, not just as wide. The room of 8692 twips
    // is the A4 width of 11906 less two margins of 1418 and two indents of 189.
    void automaticColumns_data()
    {
        QTest::addColumn<int>("widest");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("columns");
        // 86 columns of 100 twips would fit, but the count stops at 10.
        QTest::newRow("narrow: 10") << 100 << 8692 << 10;
        // Two columns would be 4346 twips each, exactly the answer's width, and that is not
        // enough.
        QTest::newRow("exactly half: not 2") << 4346 << 8692 << 1;
        QTest::newRow("just under half") << 4345 << 8692 << 2;
        // A third of the room is 2897 twips and a quarter 2173, so an answer of 2800 gets three
        // columns.
        QTest::newRow("a third") << 2800 << 8692 << 3;
        // An answer wider than the room still gets one column, so the count never drops to zero
        // here.
        QTest::newRow("too wide") << 9000 << 8692 << 1;
    }
    void automaticColumns()
    {
        QFETCH(int, widest);
        QFETCH(int, room);
        QFETCH(int, columns);
        QCOMPARE(AutomaticColumnCount(widest, room), columns);
    }

    void answerColumnsAndRows()
    {
        ScriptedRandom random;
        QList<int> targets;
        // 4 short answers: 10 columns cut to 4.
        Questionnaire four = withAnswers(QuestionType::MultipleChoice,
                                         {QStringLiteral("Ra"), QStringLiteral("Rb"),
                                          QStringLiteral("Rc"), QStringLiteral("Rd")},
                                         m_dir.path());
        PageDocument doc;
        begin(doc);
        PrintQuestionAnswers(doc, four, 1, false, false, targets, random);
        const QList<int> xs = answerColumns(doc, QStringLiteral("R"));
        QCOMPARE(xs.size(), 4);
        // On A4 this gives 8692 twips, so four columns stand 2173 apart.
        const int room = doc.pageWidth() - 2 * 1418 - 2 * 189;
        for (int i = 1; i < 4; ++i)
            QCOMPARE(xs[i] - xs[i - 1], room / 4);
        // The indent used for the answers must be taken back, or whatever is printed next would
        // start too far in.
        QCOMPARE(doc.indentLeft(), 0);

        // 5 answers in 2 columns set by the author: rows (1, 2), (3, 4), (5).
        Questionnaire five
            = withAnswers(QuestionType::MultipleChoice,
                          {QStringLiteral("R1"), QStringLiteral("R2 su due\nrighe"),
                           QStringLiteral("R3"), QStringLiteral("R4"), QStringLiteral("R5")},
                          m_dir.path());
        // The number of columns set for this question; it takes the place of the automatic count.
        five.Questions[1].PrintValue25 = 2;
        PageDocument rows;
        begin(rows);
        PrintQuestionAnswers(rows, five, 1, false, false, targets, random);
        QList<QPoint> at;
        for (const PageOp &op : opsOf(rows, Kind::Text)) {
            // The comparison is case-sensitive, so the second line "righe" is not taken for an
            // answer of its own.
            if (op.text.startsWith(u'R'))
                at << op.at;
        }
        QCOMPARE(at.size(), 5);
        QCOMPARE(at[0].y(), at[1].y());
        QCOMPARE(at[2].y(), at[3].y());
        QVERIFY(at[0].x() < at[1].x());
        QCOMPARE(at[2].x(), at[0].x());
        // The fifth answer is alone in its row and must start in the first column again.
        QCOMPARE(at[4].x(), at[0].x());
        // The second row starts below the two-line answer of the first.
        const int line = at[4].y() - at[2].y();
        // Rows two and three hold one-line answers, so their distance is one line. The first row
        // must be twice as high because its tallest answer has two lines, although R1 beside it
        // has one.
        QCOMPARE(at[2].y() - at[0].y(), 2 * line);

        // Quick print: one column whatever the author set.
        five.QuickPrint = 1;
        PageDocument quick;
        begin(quick);
        PrintQuestionAnswers(quick, five, 1, false, false, targets, random);
        const QList<int> quickColumns = answerColumns(quick, QStringLiteral("R"));
        // A set keeps equal values once, so a size of 1 means that the five answers share one x.
        QCOMPARE(QSet<int>(quickColumns.begin(), quickColumns.end()).size(), 1);
    }

    // Prints the same shuffled question twice, first with the labels following the author's
    // numbers, then with the labels following the position on paper.
    void otherAnswerAndLabels()
    {
        // With three answers 0.9 gives index 2, so answer 3 comes first; the two zeros then take 1
        // and 2.
        ScriptedRandom random({0.9, 0.0, 0.0}); // order 3 1 2
        QList<int> targets;
        Questionnaire q = withAnswers(
            QuestionType::MultipleChoice,
            {QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Altro:")}, m_dir.path());
        // Makes the third answer the free one: it is printed with a blank and 15 underscores after
        // its text, wherever the shuffle puts it.
        q.Questions[1].OtherAnswerIndex = 3;
        q.Questions[1].ShuffleAnswers = 1;
        q.PrintSettings.AnswerLabelOption = 2; // the author's numbers
        PageDocument doc;
        begin(doc);
        PrintQuestionAnswers(doc, q, 1, false, false, targets, random);
        const QString text = textOn(doc);
        QVERIFY2(text.contains(QStringLiteral("Altro: ") + QString(15, u'_')), qPrintable(text));
        const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
        // Marks, labels and texts in display order: answer 3 first.
        QVERIFY2(text.indexOf(QStringLiteral("Altro")) < text.indexOf(QStringLiteral("Uno")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("3")));
        // Labels by display position: 1, 2, 3 whatever the order.
        q.PrintSettings.AnswerLabelOption = 1;
        // The first source has used up its draws and would go on with zeros, so the same order
        // needs a new source with the same values.
        ScriptedRandom again({0.9, 0.0, 0.0});
        PageDocument byPosition;
        begin(byPosition);
        PrintQuestionAnswers(byPosition, q, 1, false, false, targets, again);
        QStringList labels;
        for (const PageOp &op : opsOf(byPosition, Kind::Text)) {
            // Labels are drawn at 5 points and the answers at 10, so the size tells them apart.
            // Trimming drops the blank that pads one-character labels in some styles.
            if (op.font.size == 5)
                labels << op.text.trimmed();
        }
        QCOMPARE(labels,
                 QStringList({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
        QStringList authors;
        for (const PageOp &op : opsOf(doc, Kind::Text)) {
            if (op.font.size == 5)
                authors << op.text.trimmed();
        }
        // The labels travel with the answers: 3 1 2 on paper shows 03, 01, 02, while the other
        // option shows 01, 02, 03.
        QCOMPARE(authors,
                 QStringList({QStringLiteral("03"), QStringLiteral("01"), QStringLiteral("02")}));
        Q_UNUSED(parts);
    }

    // A solutions copy must list the answers in the order of the questionnaire copy printed before
    // it. The test prints both while remembering is on and gives the second print different draws.
    void rememberedOrder()
    {
        QList<int> targets;
        Questionnaire q = withAnswers(
            QuestionType::MultipleChoice,
            {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}, m_dir.path());
        // This setting shuffles the answers although the question itself does not ask for it.
        q.PrintSettings.ShuffleAllAnswers = 1;
        q.PrintSettings.TextStyles[6].PlainText = 1;
        StartRememberingAnswerOrder(1);
        // 0.5 of three answers is index 1, so answer 2 is taken and 3 moves into its place. 0.9 of
        // the remaining 1 3 is index 1 again, answer 3, and 1 is left.
        ScriptedRandom first({0.5, 0.9, 0.0}); // 2 3 1
        PageDocument copy;
        begin(copy);
        PrintQuestionAnswers(copy, q, 1, false, false, targets, first);
        // The order is kept under the question's number, as answer numbers with blanks between
        // them.
        QCOMPARE(RememberedAnswerOrder().value(1), QStringLiteral("2 3 1"));
        // Zeros would put answer 1 first. If the copies agree all the same, the order came from
        // memory and not from new draws.
        ScriptedRandom other({0.0, 0.0, 0.0});
        PageDocument solutions;
        begin(solutions);
        PrintQuestionAnswers(solutions, q, 1, false, true, targets, other);
        QCOMPARE(answerColumns(solutions, QStringLiteral("A")).size(), 3);
        QStringList a, b;
        for (const PageOp &op : opsOf(copy, Kind::Text))
            if (op.text.startsWith(u'A'))
                a << op.text;
        for (const PageOp &op : opsOf(solutions, Kind::Text))
            if (op.text.startsWith(u'A'))
                b << op.text;
        QCOMPARE(a,
                 QStringList({QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A1")}));
        QCOMPARE(b, a);
        StopRememberingAnswerOrder();
        // Stopping ends the remembering but does not empty what was remembered, so the order can
        // still be read.
        QCOMPARE(RememberedAnswerOrder().size(), 1);
    }

    // In a matching question the targets are shuffled, not the items. The list passed in receives
    // the order of the targets, which the printed numbers in the boxes of the items refer to.
    void matchingTargets()
    {
        Questionnaire q
            = withAnswers(QuestionType::Matching,
                          {QStringLiteral("Item1"), QStringLiteral("Item2")}, m_dir.path());
        QuestionRecord &question = q.Questions[1];
        // The targets are separated by tabs and counted from 1. With the flag below, the first one
        // means "no match" and is neither printed nor shuffled.
        question.TypeData = QStringLiteral("Nessuno\tParigi\tRoma");
        question.FirstTargetIsNone = 1;
        question.AnswerKey = QStringLiteral("0301"); // item 1 Roma, item 2 the none target
        question.ShuffleAnswers = 1;
        StartRememberingAnswerOrder(1);
        // Two targets take part, 2 and 3. 0.9 of two is index 1, so target 3 comes first and 2
        // follows.
        ScriptedRandom random({0.9, 0.0}); // target order 3 2: Roma first
        QList<int> targets;
        PageDocument doc;
        begin(doc);
        PrintQuestionAnswers(doc, q, 1, false, true, targets, random);
        // Holds target numbers in the order printed, so the position of a number in this list,
        // counted from 1, is what appears in an item's box.
        QCOMPARE(targets, QList<int>({3, 2}));
        const QString text = textOn(doc);
        QVERIFY2(!text.contains(QStringLiteral("Nessuno")), qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("Roma")) < text.indexOf(QStringLiteral("Parigi")));
        // Item 1's box shows Roma's printed number 1; item 2's (the none target) stays empty.
        QVERIFY2(text.contains(QStringLiteral("A 1")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("B 1")) && !text.contains(QStringLiteral("B 2")));
        // The solutions copy of the run shows the same target order.
        ScriptedRandom other({0.0, 0.0});
        QList<int> again;
        PageDocument second;
        begin(second);
        PrintQuestionAnswers(second, q, 1, false, true, again, other);
        // Two zeros would have given 2 3, so an equal list shows that the remembered order was
        // used.
        QCOMPARE(again, targets);
        StopRememberingAnswerOrder();
        // A key past the targets never reads past the list.
        question.AnswerKey = QStringLiteral("0999");
        // The list passed in is out of range as well: there is no target 9. Beside it stands 3,
        // Roma, which must still be printed.
        QList<int> bad = {9, 3};
        PageDocument third;
        begin(third);
        PrintQuestionAnswers(third, q, 1, true, false, bad, other);
        QVERIFY(textOn(third).contains(QStringLiteral("Roma")));
    }

    // In a cloze question, gaps with choices are listed for the reader, while gaps to be typed are
    // left out of the list.
    void clozeChoiceList()
    {
        Questionnaire q = withAnswers(QuestionType::Cloze,
                                      {QStringLiteral("R\nP"), QStringLiteral("scritta"),
                                       QStringLiteral("a\nb"), QStringLiteral("x\ny")},
                                      m_dir.path());
        // One digit for each gap: 1 where the reader chooses from a list, 0 where the word is
        // typed. Gap 2 is typed, so "scritta" must not appear among the lists.
        q.Questions[1].ClozeChoiceMask = QStringLiteral("1011");
        ScriptedRandom random;
        QList<int> targets;
        PageDocument doc;
        begin(doc);
        PrintQuestionAnswers(doc, q, 1, true, false, targets, random);
        const QList<int> xs = answerColumns(doc, QString());
        QStringList lists;
        QList<int> listX;
        for (const PageOp &op : opsOf(doc, Kind::Text)) {
            // A comma marks an operation as a choice list, since the choices are joined with ", ".
            // The comma operator keeps both appends under the one condition.
            if (op.text.contains(u','))
                lists << op.text, listX << op.at.x();
        }
        QCOMPARE(
            lists,
            QStringList({QStringLiteral("R, P"), QStringLiteral("a, b"), QStringLiteral("x, y")}));
        // Ten columns, the three entries in the first row.
        const int room = doc.pageWidth() - 2 * 1418 - 2 * 189;
        // Unlike the answers of a multiple-choice question, the ten columns are not cut to the
        // number of entries: on A4 they stand 869 twips apart, not a third of the room.
        QCOMPARE(listX[1] - listX[0], room / 10);
        QCOMPARE(listX[2] - listX[1], room / 10);
        // The third list belongs to gap 4 and must carry that number, not its position in the
        // list.
        QVERIFY(textOn(doc).contains(QStringLiteral("4")));
        Q_UNUSED(xs);

        // All gaps typed: only the space.
        q.Questions[1].ClozeChoiceMask = QStringLiteral("0000");
        PageDocument none;
        begin(none);
        none.setCurrentY(3000);
        PrintQuestionAnswers(none, q, 1, true, false, targets, random);
        QVERIFY(none.pageOps(1).empty());
        // With nothing to list, nothing is drawn and the position moves down by 283 twips, from
        // 3000.
        QCOMPARE(none.currentY(), 3283);
    }

    // Each row gives the header text expected on pages 1 to 3 and the number of rules on them
    // together. A page without header text has no rule either.
    void overlays_data()
    {
        QTest::addColumn<bool>("skipFirst");
        QTest::addColumn<bool>("noRule");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("even");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<int>("rules");
        // The fields hold the placeholder 0; the current page and the page total must take its
        // place, as in "2 3" on the second page.
        const QString fields = QStringLiteral(
            "{\\rtf1\\ansi {\\field{\\*\\fldinst QFIELD QOE.CURPAGE.}{\\fldrslt 0}} "
            "{\\field{\\*\\fldinst QFIELD QOE.TOTALPAGES.}{\\fldrslt 0}}\\par }");
        QTest::newRow("every page")
            << false << false << 0 << fields
            << QStringList({QStringLiteral("1 3"), QStringLiteral("2 3"), QStringLiteral("3 3")})
            << 3;
        QTest::newRow("first page skipped")
            << true << false << 0 << fields
            << QStringList({QString(), QStringLiteral("2 3"), QStringLiteral("3 3")}) << 2;
        // Without a text for even pages, page 2 stays empty; the odd pages' text is not used in
        // its place.
        QTest::newRow("odd pages only")
            << false << false << 0 << QString()
            << QStringList({QStringLiteral("1 3"), QString(), QStringLiteral("3 3")}) << 2;
        QTest::newRow("no rule, right")
            << false << true << 1 << fields
            << QStringList({QStringLiteral("1 3"), QStringLiteral("2 3"), QStringLiteral("3 3")})
            << 0;
        QTest::newRow("centred") << false << false << 2 << fields
                                 << QStringList({QStringLiteral("1 3"), QStringLiteral("2 3"),
                                                 QStringLiteral("3 3")})
                                 << 3;
    }
    void overlays()
    {
        QFETCH(bool, skipFirst);
        QFETCH(bool, noRule);
        QFETCH(int, align);
        QFETCH(QString, even);
        QFETCH(QStringList, headers);
        QFETCH(int, rules);
        Questionnaire q;
        q.PageSetup.HeaderFooterTexts[0] = QStringLiteral(
            "{\\rtf1\\ansi {\\field{\\*\\fldinst QFIELD QOE.CURPAGE.}{\\fldrslt 0}} "
            "{\\field{\\*\\fldinst QFIELD QOE.TOTALPAGES.}{\\fldrslt 0}}\\par }");
        // Entry 0 is the header of odd pages and entry 2 that of even pages. The alignment list
        // below uses the same positions.
        q.PageSetup.HeaderFooterTexts[2] = even;
        q.PageSetup.HeaderFooterAlign = {qint16(align), 0, qint16(align), 0};
        // Left margin, right margin and the header's distance from the top, in twips. The margins
        // differ from the document's 1418, which shows which of the two the header follows.
        q.PageSetup.PageValues = {1000, 1000, 500};
        q.SkipFirstPageHeader = skipFirst ? 1 : 0;
        q.NoHeaderRule = noRule ? 1 : 0;
        q.PrintSettings.TextStyles[0].Font.Name = QStringLiteral("Arial");
        q.PrintSettings.TextStyles[0].Font.Size = 9;
        q.PrintSettings.TextStyles[0].PlainText = 1;
        PageDocument doc;
        begin(doc);
        doc.newPage();
        doc.newPage();
        doc.endDoc();
        // The cuts are kept outside the document. One left by an earlier layout would add a white
        // rectangle to these pages.
        ResetPageCutY();
        // The overlays come after the last page is finished, since the header of page 1 already
        // shows the total.
        ApplyPageOverlays(doc, q);
        int ruleCount = 0;
        for (int p = 1; p <= 3; ++p) {
            const auto text = opsOf(doc, Kind::Text, p);
            QStringList words;
            for (const PageOp &op : text)
                words << op.text;
            // The page number and the total may be separate text operations, so they are joined
            // before comparing. The list starts at 0 and the pages at 1.
            QCOMPARE(words.join(u' '), headers[p - 1]);
            if (!text.empty()) {
                QCOMPARE(text.front().at.y(), 500);
                // Calculated from left and width because QRect::right() is one less than their
                // sum.
                const int right = text.back().bounds.left() + text.back().bounds.width();
                if (align == 0)
                    QCOMPARE(text.front().at.x(), 1000);
                else if (align == 1)
                    QVERIFY(qAbs(right - (doc.pageWidth() - 1000)) <= 2);
                else
                    QVERIFY(qAbs((text.front().at.x() + right) / 2 - doc.pageWidth() / 2) <= 2);
            }
            for (const PageOp &op : opsOf(doc, Kind::Line, p)) {
                QCOMPARE(op.from.x(), 1000);
                QCOMPARE(op.to.x(), doc.pageWidth() - 1000);
                ++ruleCount;
            }
        }
        QCOMPARE(ruleCount, rules);
        // The overlays work with margins of their own and must leave the document's margins as
        // they were.
        QCOMPARE(doc.marginLeft(), 1418);
    }

    // Headers and footers stand where HeaderFooterAlign puts them in the plain and the rich
    // style alike; a rich paragraph with an alignment of its own keeps it. Read from the PDF.
    void headerAndFooterAlignment_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("paragraph"); // RTF paragraph properties of the texts
        QTest::addColumn<QString>("where");
        for (const bool rich : {false, true}) {
            const QString style = rich ? QStringLiteral("rich ") : QStringLiteral("plain ");
            QTest::newRow(qPrintable(style + QLatin1String("left")))
                << rich << 0 << QString() << "left";
            QTest::newRow(qPrintable(style + QLatin1String("right")))
                << rich << 1 << QString() << "right";
            QTest::newRow(qPrintable(style + QLatin1String("centred")))
                << rich << 2 << QString() << "centre";
        }
        // The setting asks for right, but the paragraph is centred in its RTF, and the paragraph
        // decides.
        QTest::newRow("rich, its own centring kept")
            << true << 1 << QStringLiteral("\\qc") << "centre";
        QTest::newRow("rich, its own right kept") << true << 0 << QStringLiteral("\\qr") << "right";
    }
    void headerAndFooterAlignment()
    {
        QFETCH(bool, rich);
        QFETCH(int, align);
        QFETCH(QString, paragraph);
        QFETCH(QString, where);
        Questionnaire q;
        q.PageSetup.HeaderFooterTexts[0]
            = QStringLiteral("{\\rtf1\\ansi\\pard%1 Intestazione\\par }").arg(paragraph);
        q.PageSetup.HeaderFooterTexts[1]
            = QStringLiteral("{\\rtf1\\ansi\\pard%1 Piede\\par }").arg(paragraph);
        q.PageSetup.HeaderFooterAlign = {qint16(align), qint16(align), 0, 0};
        // The margins differ on purpose. On A4 the middle between them is (1000 + 10706) / 2 =
        // 5853 twips, 100 away from the middle of the page. With a tolerance of 40 the test can
        // tell the two apart.
        q.PageSetup.PageValues = {1000, 1200, 500};
        q.PageSetup.FooterDistance = 900;
        q.NoHeaderRule = 1;
        // Style 0 is the header's, as in the test above; 11 is set alike because this test prints
        // a footer too.
        for (int style : {0, 11}) {
            q.PrintSettings.TextStyles[size_t(style)].Font = {QStringLiteral("Arial"), 10, {}};
            q.PrintSettings.TextStyles[size_t(style)].PlainText = rich ? 0 : 1;
        }
        PageDocument doc;
        begin(doc);
        doc.endDoc();
        ResetPageCutY();
        ApplyPageOverlays(doc, q);
        const QString pdf = scratchDir().filePath(QStringLiteral("bands.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        // One word in each band, so that a word's box is also the box of its line.
        QCOMPARE(int(words.size()), 2);
        const int left = 1000;
        const int right = doc.pageWidth() - 1200;
        for (const PdfTools::Word &word : words) {
            // Points to twips; the glyphs' side bearings leave a few twips either side.
            const double x1 = word.box.left() * 20;
            const double x2 = word.box.right() * 20;
            const QString at = QStringLiteral("%1: %2..%3").arg(word.text).arg(x1).arg(x2);
            if (where == u"left")
                QVERIFY2(std::abs(x1 - left) < 40, qPrintable(at));
            else if (where == u"right")
                QVERIFY2(std::abs(x2 - right) < 40, qPrintable(at));
            else
                QVERIFY2(std::abs((x1 + x2) / 2 - (left + right) / 2.0) < 40, qPrintable(at));
        }
        QVERIFY(words[0].box.top() * 20 < 1000); // the header at 500 twips
        QVERIFY(words[1].box.top() * 20 > doc.pageHeight() - 1000); // the footer 900 up
    }

    // A body block (alignment code 9) prints justified in both styles; in the rich style a
    // paragraph centred or set right by its text keeps that. Read from the PDF.
    void bodyBlockAlignment_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::newRow("plain style") << false;
        QTest::newRow("rich style") << true;
    }
    void bodyBlockAlignment()
    {
        QFETCH(bool, rich);
        QStringList words;
        // The words have five different lengths, so unjustified lines would end at various
        // distances from the right edge.
        for (int i = 0; i < 70; ++i)
            words << QStringLiteral("parola%1").arg(QString(i % 5 + 1, u'x'));
        Questionnaire q;
        q.QuestionnaireTexts.Messages[3]
            = QStringLiteral("{\\rtf1\\ansi\\pard %1\\par\\pard\\qc Centrato\\par"
                             "\\pard\\qr Adestra\\par }")
                  .arg(words.join(u' '));
        TextStyle &style = q.PrintSettings.TextStyles[2];
        style.Font = {QStringLiteral("Arial"), 10, {}};
        style.FrameSettings.Value1 = 0xFFFFFF;
        style.PlainText = rich ? 0 : 1;
        RunState run;
        PageDocument doc;
        begin(doc);
        doc.setCurrentX(doc.marginLeft());
        doc.setCurrentY(doc.marginTop());
        PrintTextBlock(doc, q, run.SectionIntroShown, QuestionnaireMessageText, 3);
        doc.endDoc();
        const QString pdf = scratchDir().filePath(QStringLiteral("body.pdf"));
        QVERIFY(doc.saveDoc(pdf));
        const QList<PdfTools::Word> printed = PdfTools::words(pdf);
        // The 70 words of the long paragraph are followed by the two short ones, 72 in total.
        QVERIFY(printed.size() > 70);
        // The block's text runs between the margins less its 189-twip indents.
        const double left = 1418 + 189;
        const double right = doc.pageWidth() - 1418 - 189;
        // Every line of the long paragraph but its last reaches both edges.
        QMap<int, QPair<double, double>> lines; // top in twips: first and last x
        for (const PdfTools::Word &word : printed) {
            if (!word.text.startsWith(QStringLiteral("parola")))
                continue;
            // Words of one line share a top edge. Rounding it to whole twips makes it a usable
            // key, and the map then keeps the lines in order from top to bottom.
            const int top = int(std::lround(word.box.top() * 20));
            auto it = lines.find(top);
            if (it == lines.end())
                it = lines.insert(top, {word.box.left() * 20, word.box.right() * 20});
            // Widens the line's span word by word, so the result does not depend on the order in
            // which the PDF lists them.
            it->first = std::min(it->first, word.box.left() * 20);
            it->second = std::max(it->second, word.box.right() * 20);
        }
        QVERIFY(lines.size() >= 3);
        // The last line of a justified paragraph is not stretched. The check above makes sure that
        // at least two full lines remain to be measured.
        lines.erase(std::prev(lines.end()));
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            const QString at
                = QStringLiteral("line at %1: %2..%3").arg(it.key()).arg(it->first).arg(it->second);
            QVERIFY2(std::abs(it->first - left) < 40, qPrintable(at));
            QVERIFY2(std::abs(it->second - right) < 40, qPrintable(at));
        }
        // The alignment of single paragraphs is a matter of the rich style, so the plain row ends
        // here.
        if (!rich)
            return;
        for (const PdfTools::Word &word : printed) {
            const double x1 = word.box.left() * 20;
            const double x2 = word.box.right() * 20;
            const QString at = QStringLiteral("%1: %2..%3").arg(word.text).arg(x1).arg(x2);
            if (word.text == u"Centrato")
                QVERIFY2(std::abs((x1 + x2) / 2 - (left + right) / 2) < 40, qPrintable(at));
            else if (word.text == u"Adestra")
                QVERIFY2(std::abs(x2 - right) < 40, qPrintable(at));
        }
    }

    void overlaysLeaveAnEmptySetUpAlone()
    {
        Questionnaire q;
        PageDocument doc;
        begin(doc);
        doc.endDoc();
        ResetPageCutY();
        ApplyPageOverlays(doc, q);
        QVERIFY(doc.pageOps(1).empty());
        // A cut is blanked with the document's margins, even on a page without a header.
        PageCutY() = {0, 5000};
        // Page 1 gets no header although a text is set, so the rectangle found below can come from
        // the cut alone.
        q.SkipFirstPageHeader = 1;
        q.PageSetup.HeaderFooterTexts[0] = QStringLiteral("Intestazione");
        // These narrower margins belong to headers and footers. The rectangle must start at 1418,
        // not at 400.
        q.PageSetup.PageValues = {400, 400, 300};
        ApplyPageOverlays(doc, q);
        const auto rects = opsOf(doc, Kind::Rectangle);
        QCOMPARE(int(rects.size()), 1);
        // Entry 1 of the cuts belongs to page 1, entry 0 to no page; the blanking starts at the
        // recorded height of 5000.
        QCOMPARE(rects[0].bounds.topLeft(), QPoint(1418, 5000));
        QCOMPARE(rects[0].bounds.left() + rects[0].bounds.width(), doc.pageWidth() - 1418);
        QVERIFY(opsOf(doc, Kind::Text).empty());
    }

    // The sign goes into the top margin, flush with the right margin, and must not move the
    // position at which the text continues.
    void solutionsMark()
    {
        PageDocument doc;
        begin(doc);
        doc.setCurrentX(3000);
        doc.setCurrentY(4000);
        PrintSolutionsMarker(doc);
        const auto text = opsOf(doc, Kind::Text);
        QCOMPARE(int(text.size()), 1);
        QCOMPARE(text[0].font.name, QStringLiteral("Wingdings"));
        QCOMPARE(text[0].font.size, 14.0);
        QCOMPARE(text[0].bounds.left() + text[0].bounds.width(), doc.pageWidth() - 1418);
        // Its lower edge lies 171 twips above the text area, at 1247.
        QCOMPARE(text[0].bounds.top() + text[0].bounds.height(), 1418 - 171);
        QCOMPARE(doc.currentX(), 3000);
        QCOMPARE(doc.currentY(), 4000);
    }

    // Loads a stored sample, prints a questionnaire copy and a solutions copy into one PDF, and
    // compares both with each other and with the file. Page operations are kept as text for each
    // copy, while the order of the parts is read from the PDF.
    void sampleEndToEnd()
    {
        ScriptedMessages messages;
        FakePrinters printers;
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        builder.textBlocks = QuestionnaireBuilder::sampleTextBlocks(builder.questionnaire);
        const QString data = m_dir.filePath(QStringLiteral("sample.qop"));
        QVERIFY(builder.writeTo(data));
        Questionnaire q;
        QVERIFY(LoadQuestionnaireData(data, q));
        // Drops what loading may have reported, so that the check further down sees the messages
        // of the print run alone.
        messages->clear();
        // The sample's print settings are values for the reader, not a layout: a plain one.
        q.PrintSettings = PrintSettings();
        q.PageSetup = PageSetup();
        q.SkipFirstPageHeader = 0;
        q.NoHeaderRule = 0;
        q.QuickPrint = 0;
        for (TextStyle &style : q.PrintSettings.TextStyles) {
            style.Font.Name = QStringLiteral("Arial");
            style.Font.Size = 10;
            style.FrameSettings.Value1 = 0xFFFFFF;
        }
        q.PrintSettings.TextStyles[1].Font.Size = 16;
        q.PrintSettings.TextStyles[6].PlainText = 1; // answers as text runs, read back below
        q.PrintSettings.TextStyles[5].FrameSettings = {0xF0F0F0, 1, 0, 0, 0};
        q.PrintSettings.BlockFrameStyle = 1;
        q.PrintSettings.ScalePercent = {100, 100};
        // The comma joins both assignments into the one statement of the loop, so each question
        // gets them.
        for (int i = 1; i <= q.QuestionCount; ++i)
            q.Questions[i].AnswerLines = 2, q.Questions[i].PrintValue25 = 0;
        q.PrintSettings.PrintTitle = 1;
        q.PrintSettings.PrintEvaluation = 1;
        q.PrintSettings.ShuffleAllAnswers = 1;
        q.PrintSettings.KeepQuestionTogether = 1;
        q.PageSetup.HeaderFooterTexts[1] = QStringLiteral(
            "{\\rtf1\\ansi Pagina {\\field{\\*\\fldinst QFIELD QOE.CURPAGE.}{\\fldrslt 0}} di "
            "{\\field{\\*\\fldinst QFIELD QOE.TOTALPAGES.}{\\fldrslt 0}}\\par }");
        // Odd and even pages have separate footer entries; without this line page 2 would have
        // none.
        q.PageSetup.HeaderFooterTexts[3] = q.PageSetup.HeaderFooterTexts[1];
        q.PageSetup.HeaderFooterAlign = {0, 2, 0, 2};
        q.PageSetup.PageValues = {1418, 1418, 600};
        q.PageSetup.FooterDistance = 900;
        RunState run;
        StatusBar status;
        // Must come before the first copy: the order drawn there is what the solutions copy has to
        // repeat.
        StartRememberingAnswerOrder(q.QuestionCount);
        PrintRunOutput output;
        const QString pdf = scratchDir().filePath(QStringLiteral("sample-print.pdf"));
        QStringList copies;
        for (bool solutions : {false, true}) {
            PageDocument target;
            // -1 stands for a selection not made yet; the run fills the list with the questions it
            // printed.
            QList<qint16> selection = {-1};
            PrintJobRequest request;
            request.solutions = solutions;
            request.pdfPath = pdf;
            // Both jobs add their pages to the same output, which is written once after the loop.
            request.output = &output;
            QVERIFY(
                PrintQuestionnaireOn(target, q, run, selection, request, randomSource(), status));
            QCOMPARE(selection.size(), q.QuestionCount);
            QStringList order;
            for (int p = 1; p <= target.pageCount(); ++p)
                order << textOn(target, p);
            // One line break between two pages, none at the end: the last check derives the page
            // count from this.
            copies << order.join(u'\n');
        }
        StopRememberingAnswerOrder();
        QVERIFY(output.writePdf(pdf));
        // The sample's picture question names a picture that is not there: its message only.
        for (const QString &shown : messages->texts())
            QVERIFY2(shown.startsWith(QStringLiteral(
                         "Si è verificato un errore durante il caricamento dell'immagine ")),
                     qPrintable(shown));
        // A job with a PDF path must not reach a printer.
        QVERIFY(printers->delivered.isEmpty());
        const int pages = PdfTools::pageCount(pdf);
        QCOMPARE(pages, output.pageCount());
        QVERIFY(pages >= 2);
        const QString text = PdfTools::text(pdf);
        // Page order: title, messages, respondent data, questions, evaluation; page fields.
        const QString title = GetQuestionnaireProperty(q, QStringLiteral("Titolo"));
        if (!title.isEmpty())
            QVERIFY2(text.indexOf(title) >= 0
                         && text.indexOf(title)
                             < text.indexOf(QStringLiteral("Testo della domanda 1")),
                     qPrintable(title + u'|' + text.left(1500)));
        QVERIFY(text.indexOf(QStringLiteral("Testo della domanda 1"))
                < text.indexOf(QStringLiteral("Testo della domanda 6")));
        QVERIFY2(text.contains(QStringLiteral("Pagina 1 di ")), qPrintable(text.left(2000)));
        // The same shuffled answers in both copies: the answers of question 1 in one order.
        const auto answersOf = [](const QString &copy) {
            QStringList found;
            // The word boundary at the end keeps an answer of question 10 from counting as one of
            // question 1. Being static, the expression is built once for both copies.
            static const QRegularExpression answer(
                QStringLiteral("Risposta (\\d) della domanda 1\\b"));
            auto it = answer.globalMatch(copy);
            while (it.hasNext())
                found << it.next().captured(1);
            return found;
        };
        QVERIFY(!answersOf(copies[0]).isEmpty());
        QCOMPARE(answersOf(copies[1]), answersOf(copies[0]));
        // The solutions copy carries the sign on every page, the questionnaire copy none.
        const QString sign = pageFontText(QStringLiteral("Wingdings"), QString(QChar(180)));
        QCOMPARE(copies[0].count(sign), 0);
        // Line breaks plus one is the number of pages, so the count expects one sign for each
        // page.
        QCOMPARE(copies[1].count(sign), int(copies[1].count(u'\n')) + 1);
    }

    // A question whose text and answers end above the bottom of its picture: its comment, and
    // the next question, begin below the picture, with the picture before the text or after.
    void aCommentStartsBelowThePicture_data()
    {
        QTest::addColumn<int>("pictureFirst");
        QTest::newRow("picture first") << 1;
        QTest::newRow("text first") << 0;
    }
    void aCommentStartsBelowThePicture()
    {
        QFETCH(int, pictureFirst);
        ScriptedMessages messages;
        const QString dir = scratchDir().path();
        Questionnaire q = withAnswers(QuestionType::MultipleChoice,
                                      {QStringLiteral("Alpi"), QStringLiteral("Appennini")}, dir);
        // From this questionnaire only the answer style is kept; the questions are set up anew
        // below, now two of them.
        q.QuestionCount = 2;
        q.Questions.reset(0, 2);
        q.Questions[1].QuestionType = QuestionType::MultipleChoice;
        q.Questions[1].AnswerCount = 2;
        // The fifth of the extra texts is the comment; the four before it stay empty.
        q.Questions[1].TextFile = writeTestFile(
            dir + QStringLiteral("/commented.tex"),
            QuestionnaireBuilder::questionBlock(
                QStringLiteral("Quali monti?"),
                {QStringLiteral("Alpi"), QStringLiteral("Appennini")},
                {QString(), QString(), QString(), QString(), QStringLiteral("Commentoscritto")}));
        q.Questions[2].QuestionType = QuestionType::MultipleChoice;
        q.Questions[2].AnswerCount = 1;
        q.Questions[2].TextFile
            = writeTestFile(dir + QStringLiteral("/next.tex"),
                            QuestionnaireBuilder::questionBlock(QStringLiteral("Secondadomanda"),
                                                                {QStringLiteral("Sola")}));
        // A picture 3000 twips wide and 6000 high at 15 twips a pixel, taller than the text.
        QImage picture(200, 400, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        const QString file = dir + QStringLiteral("/tall.png");
        QVERIFY(picture.save(file, "PNG"));
        q.Questions[1].Objects.reset(0, 0);
        q.Questions[1].Objects[0].ObjectKind = 0;
        q.Questions[1].Objects[0].Placement = 5;
        q.Questions[1].Objects[0].FileName = file;
        q.PrintSettings.PictureValues = {1, 0, 0}; // printed, no frame, no shadow
        q.PrintSettings.ScalePercent = {100, 100};
        q.PrintSettings.PictureFirst = pictureFirst;
        for (int style : {5, 7}) {
            q.PrintSettings.TextStyles[size_t(style)].Font = {QStringLiteral("Arial"), 11, {}};
            q.PrintSettings.TextStyles[size_t(style)].FrameSettings.Value1 = 0xFFFFFF;
            q.PrintSettings.TextStyles[size_t(style)].PlainText = 1;
        }
        RunState run;
        StatusBar status;
        PageDocument doc;
        begin(doc);
        doc.endDoc();
        QList<qint16> selection = {-1};
        QCOMPARE(LayOutQuestionnaireDocument(doc, q, run, selection, false, randomSource(), status),
                 0);
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'|')));
        const auto pictures = opsOf(doc, Kind::Picture);
        QCOMPARE(int(pictures.size()), 1);
        // Added up from top and height, as QRect::bottom() would be one twip short.
        const int pictureBottom = pictures[0].bounds.top() + pictures[0].bounds.height();

        const QString pdf
            = scratchDir().filePath(QStringLiteral("comment-%1.pdf").arg(pictureFirst));
        QVERIFY(doc.saveDoc(pdf));
        // Gives the box of the first word that matches, or a null box when there is none. The
        // check that follows catches a missing word before its position is used.
        const auto wordBox = [&](const QString &text) {
            for (const PdfTools::Word &word : PdfTools::words(pdf)) {
                if (word.text == text)
                    return word.box; // points: 20 twips each
            }
            return QRectF();
        };
        const QRectF answer = wordBox(QStringLiteral("Appennini"));
        const QRectF comment = wordBox(QStringLiteral("Commentoscritto"));
        const QRectF next = wordBox(QStringLiteral("Secondadomanda"));
        QVERIFY(!answer.isNull() && !comment.isNull() && !next.isNull());
        // The answers end beside the picture, above its bottom; the comment starts at the left
        // margin below the picture, the next question below the comment.
        QVERIFY2(answer.bottom() * 20 < pictureBottom,
                 qPrintable(QStringLiteral("%1 %2").arg(answer.bottom() * 20).arg(pictureBottom)));
        QVERIFY2(comment.top() * 20 >= pictureBottom,
                 qPrintable(QStringLiteral("%1 %2").arg(comment.top() * 20).arg(pictureBottom)));
        // The margin of 1418 and the indent of 189 put the text at 1607 twips; 60 twips, or 3
        // points, are allowed for glyph bearings.
        QVERIFY(std::abs(comment.left() * 20 - 1418 - 189) < 60);
        QVERIFY(next.top() > comment.bottom());
    }

    // A question that does not fit on the rest of a page moves to the next one as a whole. The
    // first part has two questions that fit on one page each but not together, the second has one
    // that no page can hold.
    void keepTogether()
    {
        ScriptedMessages messages;
        Questionnaire q;
        q.QuestionCount = 2;
        q.Questions.reset(0, 2);
        q.PrintSettings.KeepQuestionTogether = 1;
        q.PrintSettings.TextStyles[5].Font = {QStringLiteral("Arial"), 11, {}};
        q.PrintSettings.TextStyles[5].PlainText = 1;
        QString longText;
        for (int i = 0; i < 30; ++i)
            longText += QStringLiteral("Riga %1 del testo lungo.\n").arg(i);
        for (int i = 1; i <= 2; ++i) {
            q.Questions[i].QuestionType = QuestionType::OpenAnswer;
            q.Questions[i].AnswerLines = 1;
            q.Questions[i].TextFile
                = writeTestFile(m_dir.filePath(QStringLiteral("keep%1.tex").arg(i)),
                                QuestionnaireBuilder::questionBlock(
                                    QStringLiteral("Domanda %1 ").arg(i) + longText, {}));
        }
        RunState run;
        StatusBar status;
        ScriptedRandom random;
        PageDocument doc;
        QList<qint16> selection = {1, 2};
        QCOMPARE(LayOutQuestionnaireDocument(doc, q, run, selection, false, random, status), 0);
        QCOMPARE(doc.pageCount(), 2);
        QVERIFY(textOn(doc, 1).contains(QStringLiteral("Domanda 1")));
        QVERIFY(!textOn(doc, 1).contains(QStringLiteral("Domanda 2")));
        // The page must begin with the question, so nothing of it may stay behind on page 1.
        QVERIFY(textOn(doc, 2).startsWith(QStringLiteral("Domanda 2")));
        // Printed once, whole, on the new page.
        QCOMPARE(textOn(doc, 2).count(QStringLiteral("Riga 29 del testo")), 1);
        // The move leaves a cut on page 1, the height from which ApplyPageOverlays blanks the
        // page.
        QVERIFY(PageCutY().value(1) > 0);

        // A question taller than a page is split, moved at most once.
        QString huge;
        for (int i = 0; i < 120; ++i)
            huge += QStringLiteral("Riga %1.\n").arg(i);
        // Overwrites the text of question 2 while question 1 keeps its own, so the long question
        // again starts on a page already in use.
        q.Questions[2].TextFile = writeTestFile(
            m_dir.filePath(QStringLiteral("keep2.tex")),
            QuestionnaireBuilder::questionBlock(QStringLiteral("Domanda 2 ") + huge, {}));
        PageDocument split;
        QList<qint16> again = {1, 2};
        QCOMPARE(LayOutQuestionnaireDocument(split, q, run, again, false, random, status), 0);
        // Question 1 takes one page and the long one at least two. The upper limit would be passed
        // if the question were moved again and again.
        QVERIFY(split.pageCount() >= 3 && split.pageCount() <= 5);
        int lines = 0;
        for (int p = 1; p <= split.pageCount(); ++p)
            lines += textOn(split, p).count(QStringLiteral("Riga 119."));
        // The last line must appear once: twice would mean that the first attempt was left on the
        // pages, none that the text was cut off.
        QCOMPARE(lines, 1);
    }

    // The printer's error code stands in brackets at the end of the message, so one text serves
    // both rows.
    void beginFailure_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("offline") << 4
                                 << QStringLiteral(
                                        "Impossibile accedere alla stampante. Assicurarsi "
                                        "che la stampante sia disponibile e collegata "
                                        "correttamente (4).");
        QTest::newRow("not accessible")
            << 3
            << QStringLiteral("Impossibile accedere alla stampante. "
                              "Assicurarsi che la stampante sia "
                              "disponibile e collegata correttamente (3).");
    }
    // A printer that cannot start ends the run before anything is laid out: one message, no job,
    // and the caller's values as they were.
    void beginFailure()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        ScriptedMessages messages;
        FakePrinters printers;
        printers->failBegin = code;
        Questionnaire q;
        RunState run;
        StatusBar status;
        PageDocument target;
        target.setDevice(QStringLiteral("Ufficio"));
        QList<qint16> selection = {-1};
        PrintJobRequest request;
        QVERIFY(!PrintQuestionnaireOn(target, q, run, selection, request, randomSource(), status));
        QCOMPARE(messages->texts(), QStringList({message}));
        QVERIFY(printers->delivered.isEmpty());
        // The run may change the status text while it works, but after a failure the default must
        // be back.
        QCOMPARE(status.Message(), StatusBar::defaultMessage());
        // The selection still says "not made yet", so a later attempt starts from the same state.
        QCOMPARE(selection, QList<qint16>({-1}));
    }

    // Three copies are asked for twice, first from a device that refuses a copy count, then from
    // one that accepts it.
    void copiesTheDeviceCannotMake()
    {
        ScriptedMessages messages;
        FakePrinters printers;
        printers->refuseCopies = true;
        Questionnaire q;
        q.Sections.reset(0, 1);
        RunState run;
        StatusBar status;
        PageDocument target;
        target.setDevice(QStringLiteral("Ufficio"));
        QList<qint16> selection = {-1};
        PrintJobRequest request;
        request.copies = 3;
        QVERIFY(PrintQuestionnaireOn(target, q, run, selection, request, randomSource(), status));
        // The run makes up for the refusal by sending three jobs, each of which asks for a single
        // copy.
        QCOMPARE(printers->delivered.size(), 3);
        QCOMPARE(printers->delivered[0].job.copies, 1);
        printers->refuseCopies = false;
        // Empties the list of jobs, so that the next count covers the second run alone.
        printers->delivered.clear();
        QVERIFY(PrintQuestionnaireOn(target, q, run, selection, request, randomSource(), status));
        QCOMPARE(printers->delivered.size(), 1);
        // When the device can repeat the job itself, one job carrying the number 3 is enough.
        QCOMPARE(printers->delivered[0].job.copies, 3);
    }
};

QTEST_MAIN(tst_PrintJob)
#include "tst_printjob.moc"
