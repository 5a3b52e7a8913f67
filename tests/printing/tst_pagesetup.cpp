/*
 * Checks how a document is set up for the current printer and how wide a piece of RTF comes out.
 * SetupPrinterPage is run against a fake printer system that can have no printers or refuse A4 or
 * portrait; messages, paper size and margins are then compared, and the document must still open.
 * MeasureRtfWidth is tried with short, wrapping and mixed texts, and must leave the document being
 * laid out as it was.
 */
#include <QtTest>

#include "Platform/PageDocument.h"
#include "Platform/Pointer.h"
#include "printing/PageSetup.h"
#include "support/FakePrinterSystem.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

namespace {

// These three texts are compared whole with the messages shown, so each character counts, accents
// and full stops included.
const QString NoPrinter = QStringLiteral(
    "Nel sistema corrente non è presente alcuna stampante; potrebbero verificarsi alcuni "
    "problemi durante la visualizzazione dell'anteprima. Per non visualizzare più questo "
    "messaggio, è possibile installare il driver di una qualsiasi stampante.");
const QString NoA4 = QStringLiteral(
    "Impossibile utilizzare il formato A4 poichè non è supportato dalla stampante corrente.");
const QString NoPortrait = QStringLiteral("Impossibile modificare l'orientamento della pagina. La "
                                          "stampante corrente non supporta tale modalità.");

// Wraps text in a minimal RTF document. The size is in half points, so the default 20 means 10
// points. The text is inserted unescaped, which lets a caller pass control words such as \par to
// start a new line.
QString rtfOf(const QString &text, int halfPoints = 20)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs%1 %2\\par}")
        .arg(halfPoints)
        .arg(text);
}

} // namespace

class tst_PageSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void setupPrinterPage_data()
    {
        QTest::addColumn<bool>("printers");
        QTest::addColumn<bool>("refuseA4");
        QTest::addColumn<bool>("refusePortrait");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QSize>("page");
        QTest::newRow("a printer with A4")
            << true << false << false << QStringList() << QSize(11906, 16838);
        QTest::newRow("no printer")
            << false << false << false << QStringList({NoPrinter}) << QSize(11906, 16838);
        // With A4 refused the paper remains 12240 by 15840 twips, which is 8.5 by 11 inches at
        // 1440 twips an inch.
        QTest::newRow("no A4: its own paper stays")
            << true << true << false << QStringList({NoA4}) << QSize(12240, 15840);
        // With portrait refused the sheet is still A4 but lies on its side, so width and height
        // change places.
        QTest::newRow("no portrait")
            << true << false << true << QStringList({NoPortrait}) << QSize(16838, 11906);
    }

    void setupPrinterPage()
    {
        QFETCH(bool, printers);
        QFETCH(bool, refuseA4);
        QFETCH(bool, refusePortrait);
        QFETCH(QStringList, messages);
        QFETCH(QSize, page);
        ScriptedMessages boxes;
        FakePrinters fake;
        if (!printers)
            fake->names.clear();
        // The refusals are set before SetupPrinterPage runs, since its outcome depends on them.
        fake->refuseA4 = refuseA4;
        fake->refusePortrait = refusePortrait;
        PageDocument doc;
        SetupPrinterPage(doc);
        QCOMPARE(boxes->texts(), messages);
        for (const auto &shown : boxes->shown)
            QCOMPARE(shown.request.icon, MessageIcon::Information);
        QCOMPARE(QSize(doc.pageWidth(), doc.pageHeight()), page);
        QCOMPARE(doc.marginTop(), 1418);
        QCOMPARE(doc.marginBottom(), 1418);
        QCOMPARE(doc.marginLeft(), 1418);
        QCOMPARE(doc.marginRight(), 1418);
        // After a message the pointer must show Busy, as the work goes on; rows without a message
        // leave it unchecked.
        if (!messages.isEmpty())
            QCOMPARE(currentPointer(), PointerShape::Busy);
        // The job goes on: a document can be laid out for the preview or a PDF.
        QVERIFY(doc.beginDoc());
    }

    void measureRtfWidthGivesTheWidestLine()
    {
        PageDocument printer;
        SetupPrinterPage(printer);
        QVERIFY(printer.beginDoc());
        // Puts something on the open page, so that the count taken next can reveal operations
        // added or removed by measuring.
        printer.print(QStringLiteral("in corso"));
        const size_t opsBefore = printer.pageOps(1).size();

        const float word = MeasureRtfWidth(printer, rtfOf(QStringLiteral("Parola")));
        const float longer = MeasureRtfWidth(printer, rtfOf(QStringLiteral("Parola Parola")));
        // In points this is 15 to 75, a wide range that leaves room for differences between
        // installed fonts.
        QVERIFY(word > 300 && word < 1500);
        // Two words and the blank between them are wider than two words alone.
        QVERIFY(longer > 2 * word);
        // A paragraph longer than a line wraps at the page width: at most the page width.
        QStringList many;
        // At more than 300 twips a word, 80 words need over 24000 twips, about twice the A4 width
        // of 11906, so the paragraph must wrap.
        for (int i = 0; i < 80; ++i)
            many << QStringLiteral("Parola");
        const float paragraph = MeasureRtfWidth(printer, rtfOf(many.join(u' ')));
        QVERIFY(paragraph <= printer.pageWidth());
        // A wrapped line leaves less than one more word and its blank unused, so two words are a
        // generous allowance.
        QVERIFY(paragraph > printer.pageWidth() - 2 * word);
        // The widest line, not the last one.
        const float mixed = MeasureRtfWidth(
            printer, rtfOf(QStringLiteral("Una riga molto lunga di testo\\par corta")));
        // The short line comes last. If it decided the result, both widths would be equal and the
        // factor of 3 could not be reached.
        QVERIFY(mixed > MeasureRtfWidth(printer, rtfOf(QStringLiteral("corta"))) * 3);
        // The document being laid out is not touched.
        QVERIFY(printer.isDocOpen());
        QCOMPARE(printer.pageOps(1).size(), opsBefore);
        QCOMPARE(printer.marginLeft(), 1418);
    }

    // When the printer document has a sibling named VSPrinter2 under the same parent, the
    // measuring is done there. The page counts prove it: one page in the sibling, none in the
    // printer document.
    void measuringUsesTheHiddenDocumentBesideThePrinter()
    {
        FakePrinters fake;
        fake->failBegin = 4; // the printer is offline: measuring needs none
        QObject window;
        // Both documents are children of window, which deletes them when the test ends.
        auto *printer = new PageDocument(&window);
        printer->setObjectName(QStringLiteral("VSPrinter1"));
        auto *measuring = new PageDocument(&window);
        measuring->setObjectName(QStringLiteral("VSPrinter2"));
        const float width = MeasureRtfWidth(*printer, rtfOf(QStringLiteral("Parola")));
        QVERIFY(width > 300);
        QCOMPARE(measuring->pageCount(), 1);
        QCOMPARE(printer->pageCount(), 0);
    }
};

QTEST_MAIN(tst_PageSetup)
#include "tst_pagesetup.moc"
