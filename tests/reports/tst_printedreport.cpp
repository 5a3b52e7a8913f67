/*
 * Runs the printed report without a printer or a window and checks what was drawn, printed or
 * saved. Most tests lay a small prepared run out on a PageDocument, through layOut or
 * PrintGeneralReport, and then read the recorded page operations back; the last ones write a PDF
 * and inspect it with external tools. The questionnaire and report model are built once in
 * initTestCase and reused by the tests after it. The printer system, engine clock, status bar,
 * ReportRuleTop and working folder are shared by the whole program, so a test that changes one has
 * to put it back for those that follow.
 */
#include "PrintedReportFixtures.h"
#include "ReportWriterFixtures.h"

#include "reports/PrintedReport.h"

#include "Platform/PageDocument.h"
#include "Platform/PrinterSystem.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/QuestionnaireArchive.h"
#include "core/StatusBar.h"
#include "engine/EngineClock.h"
#include "printing/ReportRule.h"

#include "support/FakePrinterSystem.h"
#include "support/PdfTools.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A printer that records the header of every document it is given.
class RecordingPrinters final : public PrinterSystem
{
public:
    // What supportsCopies answers. It decides whether three copies become one job of three or
    // three jobs of one.
    bool copies = true;
    int failBegin = 0;
    // One entry per print call, so its size is the number of documents sent, and comparing the
    // entries shows whether each document got a header of its own.
    QStringList headers;
    QList<int> jobCopies;

    QStringList printers() const override { return {QStringLiteral("Ufficio")}; }
    QString defaultPrinter() const override { return QStringLiteral("Ufficio"); }
    // A4 in twips, at 1440 to the inch: 11906 / 1440 is about 8.27 inches and 16838 / 1440 about
    // 11.69.
    QSize defaultPaperTwips(const QString &) const override { return QSize(11906, 16838); }
    bool supportsA4(const QString &) const override { return true; }
    bool supportsPortrait(const QString &) const override { return true; }
    bool supportsCopies(const QString &) const override { return copies; }
    int beginError(const QString &) const override { return failBegin; }
    bool showProperties(const QString &) override { return false; }
    int print(const PageDocument &document, const PrintJob &job) override
    {
        headers << document.headerText();
        jobCopies << job.copies;
        return 0;
    }
};

// Puts a TickingClock in place of the engine clock for one scope. The destructor gives the former
// clock back, also when a failing check returns early from the test.
class ClockScope
{
public:
    ClockScope()
        : m_previous(setEngineClock(std::make_unique<TickingClock>()))
    { }
    ~ClockScope() { setEngineClock(std::move(m_previous)); }

private:
    std::unique_ptr<EngineClock> m_previous;
};

// Collects the operations of one kind on one page, in drawing order; pages count from 1. The
// result points at the operations instead of copying them, so use it only while the document is
// alive and its pages are unchanged.
QList<const PageOp *> opsOf(const PageDocument &document, int page, PageOp::Kind kind)
{
    QList<const PageOp *> ops;
    for (const PageOp &op : document.pageOps(page)) {
        if (op.kind == kind)
            ops << &op;
    }
    return ops;
}

// The question texts of the detail blocks, in the order they were printed.
QStringList blockQuestions(const PageDocument &document)
{
    QStringList questions;
    for (const QString &text : drawnTexts(document)) {
        if (text.startsWith(QLatin1String("Domanda ")))
            questions << text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0);
    }
    return questions;
}

} // namespace

// The printed report on the page document, headless: the general part, the evaluation part, the
// detail blocks with their badges and rules, the copies, the begin failures and the saved PDF.
class TestPrintedReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Set in initTestCase and passed on unchanged by most tests. A test that needs other scales
    // works on a copy, so that the tests after it still see the original.
    Questionnaire m_questionnaire;
    ReportModel m_model;

    // Lays the report out as a preview, so the finished pages stay in the document for the caller
    // to examine. Without a questionnaire argument the shared one is used. A QVERIFY that fails in
    // here leaves only this helper: the calling test is marked as failed but still runs on to its
    // own checks.
    void layOut(PageDocument &document, const RunState &run, bool withDetails, int filter,
                const Questionnaire *questionnaire = nullptr)
    {
        PrintedReportRequest request;
        request.action = PrintedReportRequest::Preview;
        request.withDetails = withDetails;
        request.resultFilter = filter;
        QVERIFY(PrintGeneralReport(document, questionnaire ? *questionnaire : m_questionnaire, run,
                                   m_model, request, [](PageDocument &) { return false; }));
    }

private slots:
    // Qt Test runs this once before the other slots, and if it fails none of them is run. The
    // working folder has to exist before the questionnaire is built, since the questions' text
    // files are extracted into it.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        ScriptedMessages messages;
        QVERIFY(buildPrintedReportQuestionnaire(m_dir.filePath(QStringLiteral("stampa.qop")),
                                                m_questionnaire));
        m_model = sampleReportModel();
    }

    void withoutDetailsThereIsNoDetailedPart()
    {
        ScriptedMessages messages;
        PageDocument document;
        // The filter 15 would let every block through, so it is the missing details flag alone
        // that keeps the detailed part out.
        layOut(document, mixedPrintedRun(), false, 15);
        const QStringList texts = drawnTexts(document);
        QVERIFY(texts.contains(QStringLiteral("Rapporto generale")));
        QVERIFY(!texts.contains(QStringLiteral("Rapporto dettagliato")));
        QVERIFY(blockQuestions(document).isEmpty());
        QVERIFY(rulesOf(document).isEmpty());
        // The information rows in their order: headings with a leading blank, labels, values.
        const qsizetype about = texts.indexOf(QStringLiteral(" Informazioni sul questionario"));
        const qsizetype user = texts.indexOf(QStringLiteral(" Dati dell'utente"));
        // indexOf gives -1 for a missing text. With the first heading known to be found, the
        // second comparison proves both that the other heading exists and that it comes later.
        QVERIFY(about >= 0 && user > about);
        QVERIFY(texts.indexOf(QStringLiteral("Nome file:")) > about);
        QVERIFY(texts.indexOf(QStringLiteral("Città:")) > user);
        QVERIFY(texts.contains(QStringLiteral("Forlì")));
        // The header and footer of every page.
        QVERIFY(document.headerText().startsWith(
            QStringLiteral("|Rapporto generato da Quorilo Player 2000 - ")));
        // The document keeps the page number as a placeholder and fills it in as it draws: the PDF
        // test below finds "Pagina 1" and "Pagina 2".
        QCOMPARE(document.footerText(), QStringLiteral("|Pagina %d|"));
        QVERIFY(document.docName().startsWith(QStringLiteral("Quorilo Player - ")));
    }

    // Each row gives the number of evaluation ranges per scale and the texts that must follow the
    // heading. A single scale prints its evaluation without a name, while several scales print
    // each name before its text. An empty list means that the whole part must be missing, as with
    // {0, 0, 3}, where neither of the first two scales has a range.
    void evaluationPart_data()
    {
        QTest::addColumn<QList<int>>("rangeCounts");
        QTest::addColumn<QStringList>("expected"); // after "Valutazione", in order
        QTest::newRow("main scale only")
            << QList<int> {2} << QStringList {QStringLiteral("Ottimo lavoro")};
        QTest::newRow("three scales, the main one with ranges")
            << QList<int> {2, 0, 0}
            << QStringList {QStringLiteral("Punteggio:"),  QStringLiteral("Ottimo lavoro"),
                            QStringLiteral("Grammatica:"), QStringLiteral("Discreto"),
                            QStringLiteral("Lessico:"),    QStringLiteral("Da rivedere")};
        QTest::newRow("second scale with ranges")
            << QList<int> {0, 1, 0}
            << QStringList {QStringLiteral("Punteggio:"), QStringLiteral("Ottimo lavoro"),
                            QStringLiteral("Grammatica:")};
        QTest::newRow("only a later scale has ranges") << QList<int> {0, 0, 3} << QStringList();
        QTest::newRow("no ranges") << QList<int> {0} << QStringList();
    }

    void evaluationPart()
    {
        QFETCH(QList<int>, rangeCounts);
        QFETCH(QStringList, expected);
        // A copy, because the scales and ranges are replaced below and the shared questionnaire
        // must keep its own.
        Questionnaire questionnaire = m_questionnaire;
        const int scales = int(rangeCounts.size());
        // Both bounds are inclusive, so three scales give the indexes 0 to 2.
        questionnaire.ScoreScales.reset(0, scales - 1);
        const QStringList names = {QStringLiteral("Punteggio"), QStringLiteral("Grammatica"),
                                   QStringLiteral("Lessico")};
        for (int s = 0; s < scales; ++s)
            questionnaire.ScoreScales[s].Name = names.at(s);
        questionnaire.EvaluationRanges.reset(0, scales - 1, 0, 1);
        for (int s = 0; s < scales; ++s)
            questionnaire.EvaluationRanges(s, 0).RangeCount = qint16(rangeCounts.at(s));

        ScriptedMessages messages;
        PageDocument document;
        layOut(document, mixedPrintedRun(), false, 15, &questionnaire);
        const QStringList texts = drawnTexts(document);
        const qsizetype at = texts.indexOf(QStringLiteral(" Valutazione"));
        if (expected.isEmpty()) {
            // Without the heading the evaluation text must be gone too; otherwise it could have
            // been printed under another part.
            QCOMPARE(at, -1);
            QVERIFY(!texts.contains(QStringLiteral("Ottimo lavoro")));
            return;
        }
        QVERIFY(at >= 0);
        // Compares only as many texts as the row lists. The row for the second scale stops after
        // "Grammatica:" and so says nothing about what is drawn after that.
        QCOMPARE(texts.mid(at + 1, expected.size()), expected);
    }

    // The filter is a sum of bits: 1 right, 2 wrong, 4 null, 8 not checked. So 5 = 1 + 4 keeps
    // questions 2 and 4, and 15 = 1 + 2 + 4 + 8 keeps all four. Zero is a case of its own, meaning
    // no filter rather than no blocks. The expected order 2, 1, 4, 3 is the run's, not the
    // questionnaire's.
    void resultFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("0 means all")
            << 0
            << QStringList {QStringLiteral("Domanda 2"), QStringLiteral("Domanda 1"),
                            QStringLiteral("Domanda 4"), QStringLiteral("Domanda 3")};
        QTest::newRow("15 all shown, in run order")
            << 15
            << QStringList {QStringLiteral("Domanda 2"), QStringLiteral("Domanda 1"),
                            QStringLiteral("Domanda 4"), QStringLiteral("Domanda 3")};
        // Question 3 is of the wrong class but not checked: the wrong filter leaves it out.
        QTest::newRow("2 wrong only") << 2 << QStringList {QStringLiteral("Domanda 1")};
        QTest::newRow("8 not checked only") << 8 << QStringList {QStringLiteral("Domanda 3")};
        QTest::newRow("1|4 right and null")
            << 5 << QStringList {QStringLiteral("Domanda 2"), QStringLiteral("Domanda 4")};
    }

    void resultFilter()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, questions);
        ScriptedMessages messages;
        PageDocument document;
        layOut(document, mixedPrintedRun(), true, filter);
        const QStringList texts = drawnTexts(document);
        const qsizetype detailed = texts.indexOf(QStringLiteral("Rapporto dettagliato"));
        QVERIFY(detailed >= 0);
        // The detailed part starts a page of its own.
        QVERIFY(!drawnTexts(document, 1).contains(QStringLiteral("Rapporto dettagliato")));
        QCOMPARE(blockQuestions(document), questions);
        // Every block closes with a single rule, so there are as many rules as blocks.
        QCOMPARE(rulesOf(document).size(), questions.size());
        // ReportRuleTop outlives the document. It has to be back at 0 once the last block is
        // closed, or the next report would start as if a block were still open.
        QCOMPARE(ReportRuleTop, 0);
    }

    // Colours are listed in run order, one per block. With checked answers three of the four
    // blocks print the right answer; with HasCheckedAnswers false none does and every colour falls
    // back to black, although the questions keep their result classes.
    void coloursAndRightAnswers_data()
    {
        QTest::addColumn<bool>("checkedAnswers");
        QTest::addColumn<QList<QColor>>("colours");
        QTest::addColumn<int>("rightAnswerLines");
        // Right green, wrong dark red, null black, not checked black.
        QTest::newRow("checked answers") << true
                                         << QList<QColor> {QColor(0, 128, 0), QColor(128, 0, 0),
                                                           QColor(0, 0, 0), QColor(0, 0, 0)}
                                         << 3;
        QTest::newRow("nothing checked")
            << false
            << QList<QColor> {QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0)}
            << 0;
    }

    void coloursAndRightAnswers()
    {
        QFETCH(bool, checkedAnswers);
        QFETCH(QList<QColor>, colours);
        QFETCH(int, rightAnswerLines);
        RunState run = mixedPrintedRun();
        run.HasCheckedAnswers = checkedAnswers;
        ScriptedMessages messages;
        PageDocument document;
        layOut(document, run, true, 15);
        QList<QColor> ruleColours;
        for (const PageOp *rule : rulesOf(document))
            ruleColours << rule->penColor;
        QCOMPARE(ruleColours, colours);
        // Each badge is filled with its block's colour.
        QList<QColor> badgeFills;
        // Starts at page 2 because the detailed part begins on a page of its own, so a rectangle
        // on the general page cannot be counted as a badge.
        for (int page = 2; page <= document.pageCount(); ++page) {
            for (const PageOp *box : opsOf(document, page, PageOp::Kind::Rectangle))
                badgeFills << box->fillColor;
        }
        QCOMPARE(badgeFills, colours);
        const QStringList texts = drawnTexts(document);
        // The given answer is printed in all four blocks whether or not answers were checked; only
        // the right answer depends on it. The count matches whole drawn texts, hence the trailing
        // blank.
        QCOMPARE(texts.count(QStringLiteral("Risposta data: ")), 4);
        QCOMPARE(texts.count(QStringLiteral("Risposta esatta: ")), rightAnswerLines);
    }

    // The question text moves right to make room for a wider badge. The step lies between 99 and
    // 100: the text starts at 1418 + 400 = 1818 for two digits and at 1418 + 525 = 1943 for three.
    void badgeOffset_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("offset");
        QTest::newRow("two digits") << 99 << 400;
        QTest::newRow("three digits") << 100 << 525;
    }

    void badgeOffset()
    {
        QFETCH(int, position);
        QFETCH(int, offset);
        // A run of 100 positions; only the one under test is printed in its block.
        RunState run;
        run.RunQuestionCount = 100;
        // States are looked up by question and not by run position, so a few entries are enough
        // for a run of 100 positions.
        run.QuestionStates.resize(7);
        // Positions count from 1, which takes 101 entries for 100 positions. Each position holds
        // question 1, so the same block can be printed at position 99 or 100; entry 0 is no
        // position and is cleared below.
        run.QuestionOrder.fill(1, 101);
        run.QuestionOrder[0] = 0;
        run.QuestionStates[1].Shown = true;
        ScriptedMessages messages;
        PageDocument document;
        document.beginDoc();
        // PrintQuestionDetail is called directly here, without the report around it, so the test
        // has to set the margin and the drawing position itself. 1418 twips are about 2.5 cm.
        document.setMarginLeft(1418);
        document.setCurrentX(1418);
        document.setCurrentY(2000);
        PrintQuestionDetail(document, m_questionnaire, run, position);
        document.endDoc();
        const QList<const PageOp *> texts = opsOf(document, 1, PageOp::Kind::RichText);
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.first()->rich->Text(), QStringLiteral("Domanda 1"));
        QCOMPARE(texts.first()->bounds.left(), 1418 + offset);
        // The badge shows the run position at the block's left edge.
        const QList<const PageOp *> badges = opsOf(document, 1, PageOp::Kind::Rectangle);
        QCOMPARE(badges.size(), 1);
        QCOMPARE(badges.first()->bounds.left(), 1418);
        bool labelled = false;
        // The number is a plain text operation while the question is rich text, so a digit within
        // the question cannot pass for the badge's label.
        for (const PageOp *text : opsOf(document, 1, PageOp::Kind::Text))
            labelled = labelled || text->text == QString::number(position);
        QVERIFY(labelled);
    }

    // Follows one block over a page break. While the block is open, ReportRuleTop holds where its
    // rule begins, and the value noted at each page end shows whether a block was running on at
    // that moment.
    void aBlockAcrossAPage()
    {
        ScriptedMessages messages;
        // The questions' text files are extracted under the same names: the usual ones come back
        // for the tests that follow.
        const auto restore = qScopeGuard([this] {
            // Runs on every way out of the test, including a failed check. A QVERIFY in here
            // returns from the lambda only.
            QVERIFY(buildPrintedReportQuestionnaire(m_dir.filePath(QStringLiteral("stampa.qop")),
                                                    m_questionnaire));
        });
        Questionnaire questionnaire;
        // The extra argument makes question 2's text long enough to outgrow its page.
        QVERIFY(buildPrintedReportQuestionnaire(m_dir.filePath(QStringLiteral("lunga.qop")),
                                                questionnaire, 70));
        PageDocument document;
        QList<int> rulesTopsAtPageEnds;
        // Connected before the layout starts, since the pages finish while it runs and
        // ReportRuleTop has already changed again by the time the layout returns.
        connect(&document, &PageDocument::pageFinished, this,
                [&] { rulesTopsAtPageEnds << ReportRuleTop; });
        RunState run = mixedPrintedRun();
        layOut(document, run, true, 1, &questionnaire); // question 2 only, right
        // General part, then the detail page, then the page the long block ends on.
        QCOMPARE(document.pageCount(), 3);
        QCOMPARE(rulesTopsAtPageEnds.size(), 3);
        // The general part has no blocks, so nothing is open when its page ends.
        QCOMPARE(rulesTopsAtPageEnds.at(0), 0);
        QVERIFY(rulesTopsAtPageEnds.at(1) > 0); // the block runs on meanwhile
        // The block was closed on this page before the page itself ended, which put the value back
        // to 0.
        QCOMPARE(rulesTopsAtPageEnds.at(2), 0);
        const QList<const PageOp *> rules = rulesOf(document);
        QCOMPARE(rules.size(), 1);
        // The closing rule lies on the last page, from its top margin to the block's end.
        const QList<const PageOp *> lastPageLines = opsOf(document, 3, PageOp::Kind::Line);
        QCOMPARE(lastPageLines.size(), 1);
        // The left margin and the top margin, both 1418: on the new page the rule starts again at
        // the top instead of at the height where the block began on the page before.
        QCOMPARE(lastPageLines.first()->from, QPoint(1418, 1418));
        QVERIFY(lastPageLines.first()->to.y() > 1418);
        QCOMPARE(lastPageLines.first()->penColor, QColor(0, 128, 0));
        QCOMPARE(ReportRuleTop, 0);
    }

    // Three copies are asked for in both rows, and documents times copies per job gives 3 either
    // way: 1 x 3 or 3 x 1.
    void copies_data()
    {
        QTest::addColumn<bool>("printerCopies");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("copiesPerJob");
        QTest::newRow("the printer makes the copies") << true << 1 << 3;
        QTest::newRow("the printer makes none") << false << 3 << 1;
    }

    void copies()
    {
        QFETCH(bool, printerCopies);
        QFETCH(int, documents);
        QFETCH(int, copiesPerJob);
        // The printer system takes ownership just below. The raw pointer is kept only to read the
        // records back and is valid only until the former system is restored.
        auto *printers = new RecordingPrinters;
        printers->copies = printerCopies;
        auto previous = setPrinterSystem(std::unique_ptr<PrinterSystem>(printers));
        // Each reading of a ticking clock differs, so documents laid out one after another can be
        // told apart by their headers even when they are made within the same second.
        const ClockScope clock;
        ScriptedMessages messages;
        PageDocument document;
        PrintedReportRequest request;
        request.action = PrintedReportRequest::Print;
        request.copies = 3;
        QVERIFY(
            PrintGeneralReport(document, m_questionnaire, mixedPrintedRun(), m_model, request, {}));
        // Copied out before the former printer system is put back, because that destroys the
        // recording one together with its lists.
        const QStringList headers = printers->headers;
        const QList<int> jobCopies = printers->jobCopies;
        setPrinterSystem(std::move(previous));
        QCOMPARE(headers.size(), documents);
        // A set drops duplicates, so equal sizes prove that no two documents shared a header:
        // every copy is laid out afresh rather than sent again.
        QCOMPARE(QSet<QString>(headers.begin(), headers.end()).size(), documents);
        for (int copiesOfJob : jobCopies)
            QCOMPARE(copiesOfJob, copiesPerJob);
        QVERIFY(messages->texts().isEmpty());
        // Printing may change the status bar on the way, but has to leave the default message
        // behind.
        QCOMPARE(AppStatusBar().Message(), StatusBar::defaultMessage());
    }

    // The codes 3 and 4 give the message about reaching the printer, with the code in place of %1;
    // code 5 gives the general one, which names the code twice. The preview row shows that a
    // preview asks the printer as well and fails in the same way.
    void beginFailures_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString noPrinter = QStringLiteral(
            "Impossibile accedere alla stampante. Assicurarsi che la stampante sia disponibile e "
            "collegata correttamente (%1).");
        QTest::newRow("print, 3") << 1 << 3 << noPrinter.arg(3);
        QTest::newRow("print, 4") << 1 << 4 << noPrinter.arg(4);
        QTest::newRow("print, 5") << 1 << 5
                                  << QStringLiteral("Si è verificato un errore prima di iniziare "
                                                    "la stampa. Errore di stampa 5 (5).");
        QTest::newRow("preview, 3") << 0 << 3 << noPrinter.arg(3);
    }

    void beginFailures()
    {
        QFETCH(int, action);
        QFETCH(int, code);
        QFETCH(QString, message);
        FakePrinters printers;
        printers->failBegin = code;
        ScriptedMessages messages;
        PageDocument document;
        PrintedReportRequest request;
        request.action = action;
        request.copies = 3;
        // A printer that makes no copies would need three documents for this request. A single
        // expected message therefore also proves that the first failure ends the job instead of
        // being reported once per copy.
        printers->refuseCopies = true;
        int previews = 0;
        QVERIFY(!PrintGeneralReport(document, m_questionnaire, mixedPrintedRun(), m_model, request,
                                    [&](PageDocument &) {
                                        ++previews;
                                        return true;
                                    }));
        QCOMPARE(messages->texts(), QStringList {message});
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Information);
        // The callback would have accepted the preview, so a count of 0 means that the failure
        // came before it was ever offered.
        QCOMPARE(previews, 0);
        QVERIFY(printers->delivered.isEmpty());
        // Nothing may be left half laid out: the document has no pages after a refused start.
        QCOMPARE(document.pageCount(), 0);
        QCOMPARE(AppStatusBar().Message(), StatusBar::defaultMessage());
    }

    // The saved document replaces an existing file without a word, on a machine without a
    // printer too, and is a real A4 PDF of the whole report.
    void aSavedDocumentReplacesTheFileSilently()
    {
        // The file exists beforehand with other contents, so the signature check below can pass
        // only if it was really replaced.
        const QString path = writeTestFile(m_dir.filePath(QStringLiteral("rapporto.vsp")),
                                           QByteArray("vecchio contenuto"));
        ScriptedMessages messages;
        PageDocument document;
        PrintedReportRequest request;
        request.action = PrintedReportRequest::SaveFile;
        request.withDetails = true;
        request.fileName = path;
        QVERIFY(
            PrintGeneralReport(document, m_questionnaire, mixedPrintedRun(), m_model, request, {}));
        QVERIFY(messages->texts().isEmpty());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Every PDF file begins with these five bytes.
        QVERIFY(saved.read(5) == QByteArray("%PDF-"));
        QCOMPARE(PdfTools::pageCount(path), document.pageCount());
        QVERIFY(PdfTools::info(path, QStringLiteral("Page size")).contains(QLatin1String("A4")));
    }

    // The report as a respondent reads it: the texts in order, the badges and rules in their
    // colours.
    void theDetailedReportAsAPdf()
    {
        const QString path = m_dir.filePath(QStringLiteral("dettagliato.pdf"));
        ScriptedMessages messages;
        PageDocument document;
        PrintedReportRequest request;
        request.action = PrintedReportRequest::SaveFile;
        request.withDetails = true;
        request.fileName = path;
        QVERIFY(
            PrintGeneralReport(document, m_questionnaire, mixedPrintedRun(), m_model, request, {}));
        // simplified() turns each run of blanks and line breaks into one blank, so the position of
        // a text on the page and the wrapping of lines do not disturb the search.
        const QString text = PdfTools::text(path).simplified();
        const QStringList inOrder = {QStringLiteral("Rapporto generato da Quorilo Player 2000"),
                                     QStringLiteral("Rapporto generale"),
                                     QStringLiteral("Informazioni sul questionario"),
                                     QStringLiteral("C:\\test\\prova.qrl"),
                                     QStringLiteral("Dati dell'utente"),
                                     QStringLiteral("Città: Forlì"),
                                     QStringLiteral("Pagina 1"),
                                     QStringLiteral("Rapporto dettagliato"),
                                     QStringLiteral("Domanda 2"),
                                     QStringLiteral("Risposta data: Roma"),
                                     QStringLiteral("Risposta esatta:"),
                                     QStringLiteral("Domanda 1"),
                                     QStringLiteral("Domanda 4"),
                                     QStringLiteral("Domanda 3"),
                                     QStringLiteral("Pagina 2")};
        // Each search starts where the last match ended. A text that is present but too early
        // counts as missing, and a text listed twice needs two occurrences.
        qsizetype from = 0;
        for (const QString &expected : inOrder) {
            const qsizetype at = text.indexOf(expected, from);
            if (at < 0)
                QFAIL(qPrintable(QStringLiteral("missing or out of order: ") + expected));
            from = at + expected.size();
        }
        // Badge and rule colours on the detail page.
        const QString prefix = m_dir.filePath(QStringLiteral("pagina"));
        // Renders page 2 alone at 60 dots per inch, about 496 x 702 pixels for A4, which is enough
        // to find a colour and quick to scan. pdftoppm adds the page number to the prefix, and for
        // a document of fewer than ten pages it does so without a leading zero, hence "-2.png".
        PdfTools::run(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                       QStringLiteral("2"), path, prefix});
        const QImage page(prefix + QStringLiteral("-2.png"));
        QVERIFY(!page.isNull());
        // Rendering blends edges and may shift a shade, so each channel may be off by up to 23.
        // For the green of 128 that accepts 105 to 151 with red and blue below 24, which neither
        // black text nor the dark red can meet.
        const auto hasColour = [&page](QRgb wanted) {
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (qAbs(qRed(page.pixel(x, y)) - qRed(wanted)) < 24
                        && qAbs(qGreen(page.pixel(x, y)) - qGreen(wanted)) < 24
                        && qAbs(qBlue(page.pixel(x, y)) - qBlue(wanted)) < 24)
                        return true;
            return false;
        };
        QVERIFY(hasColour(qRgb(0, 128, 0)));
        QVERIFY(hasColour(qRgb(128, 0, 0)));
    }

    // The bundled sample questionnaire, opened as the program opens it, and its detailed report
    // as a PDF: every question's text in run order, each with its answers. Last, since the open
    // extracts the sample's files into the working folder.
    void theSampleQuestionnairesDetailedReport()
    {
        const QString sample = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("../samples/esempio.qrl"));
        QVERIFY2(QFileInfo::exists(sample), "the build writes samples/esempio.qrl");
        const QString file = m_dir.filePath(QStringLiteral("esempio.qrl"));
        // Works on a copy, so the sample that the build wrote is never opened itself.
        QVERIFY(QFile::copy(sample, file));
        // The open command empties the working folder before it extracts.
        const QDir temp(TempFolder());
        // Files left by the earlier tests could otherwise be read in place of the sample's own.
        for (const QString &name : temp.entryList(QDir::Files))
            QFile::remove(temp.filePath(name));
        ScriptedMessages messages;
        ScriptedProtection pages;
        ZipArchive zip;
        QVERIFY(ValidateQuestionnaireArchive(zip, file, true));
        const QString data = ExtractQuestionnaire(file);
        QVERIFY(!data.isEmpty());
        Questionnaire questionnaire;
        questionnaire.QuestionnairePath = file;
        QVERIFY(LoadQuestionnaireData(data, questionnaire));

        RunState run;
        const int count = questionnaire.QuestionCount;
        run.RunQuestionCount = qint16(count);
        // Positions and questions count from 1, so each list has one entry more than there are
        // questions and entry 0 stays unused.
        run.QuestionOrder.resize(count + 1);
        run.QuestionStates.resize(count + 1);
        run.Judgements.resize(count + 1);
        for (int p = 1; p <= count; ++p) {
            // Run order backwards, so the blocks' order is the run's, not the file's.
            run.QuestionOrder[p] = count + 1 - p;
            run.QuestionStates[p].Shown = true;
            // Gives the classes 1, 2, 0, 1 and so on in turn, so that a sample with three or more
            // questions shows every colour.
            run.QuestionStates[p].ResultClass = ResultClass(p % 3);
            run.Judgements[p].Judged = true;
        }
        run.HasCheckedAnswers = true;
        run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
        run.RunEnd = run.RunStart.addSecs(600);
        run.ScaleScores = {4.0f, 2.0f};
        run.EvaluationTexts = {QStringLiteral("Sufficiente"), QStringLiteral("Buono")};
        // Never smaller than one element: a questionnaire without user data fields would otherwise
        // ask for an array whose upper bound lies below its lower one.
        BoundedArray<QString> values(1, std::max(1, questionnaire.UserDataFields.upper()));
        for (int i = values.lower(); i <= values.upper(); ++i)
            values[i] = QStringLiteral("Valore %1").arg(i);
        ReportModel model;
        FillReportModel(questionnaire, run, values, model);

        const QString path = m_dir.filePath(QStringLiteral("esempio.pdf"));
        PageDocument document;
        PrintedReportRequest request;
        request.action = PrintedReportRequest::SaveFile;
        request.withDetails = true;
        request.fileName = path;
        QVERIFY(PrintGeneralReport(document, questionnaire, run, model, request, {}));
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'|')));
        // When the variable is set, the PDF is kept outside the temporary folder, which is deleted
        // with the test object. QFile::copy does not overwrite, so an earlier copy under that name
        // stays as it is.
        const QString screenshot = qEnvironmentVariable("QUORILO_SCREENSHOT");
        if (!screenshot.isEmpty())
            QFile::copy(path, screenshot + QStringLiteral(".pdf"));

        QVERIFY(PdfTools::info(path, QStringLiteral("Page size")).contains(QLatin1String("A4")));
        const QString text = PdfTools::text(path).simplified();
        QStringList inOrder = {QStringLiteral("Rapporto generale"), QStringLiteral("Valutazione"),
                               QStringLiteral("Buono"), QStringLiteral("Rapporto dettagliato")};
        for (int p = 1; p <= count; ++p) {
            // The expected text is read from the questionnaire through the run order, so the list
            // follows the blocks whatever the sample contains: with five questions it starts at
            // question 5 and ends at 1.
            const QString question
                = ReadQuestionTexts(questionnaire.Questions[run.QuestionOrder[p]]).question;
            QVERIFY(!question.isEmpty());
            // Only the first line is searched for, with its blanks reduced in the same way as in
            // the PDF's text; otherwise a double blank would never match.
            inOrder << question.section(QLatin1Char('\r'), 0, 0).simplified()
                    << QStringLiteral("Risposta data:");
        }
        qsizetype from = 0;
        for (const QString &expected : std::as_const(inOrder)) {
            const qsizetype at = text.indexOf(expected, from);
            if (at < 0)
                QFAIL(qPrintable(QStringLiteral("missing or out of order: ") + expected));
            from = at + expected.size();
        }
    }
};

QTEST_MAIN(TestPrintedReport)
#include "tst_printedreport.moc"
