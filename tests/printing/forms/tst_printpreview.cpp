/*
 * Drives the print preview window the way a user does, through toolbar actions, the editable zoom
 * box, the popup menu, keys and mouse clicks, and compares the document's state with what the
 * window shows. Most tests create the fake printers first, then the window, and fill its
 * VSPrinter1 document through layOut before acting. Where messages or typed answers matter, a
 * scripted message service is set up before the window too, so that refusals can be read back as
 * text and answers queued ahead of the question. Zoom is checked at three levels: the document's
 * mode and percentage, the text in the box and the pixel size of the drawn page.
 */
#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include "Platform/CommandBar.h"
#include "Platform/PageDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PageView.h"
#include "printing/ReportRule.h"
#include "printing/forms/PrintPreviewTestFrm.h"
#include "support/FakePrinterSystem.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

namespace {

// The one refusal text these tests expect. It appears for numbers outside 10..250 and also for
// some typed text whose number lies inside the range, such as "12.5" without a percent sign.
const QString ZoomMessage
    = QStringLiteral("Il valore di zoom deve essere compreso tra 10% e 250%.");

// Fills the document with exactly the given number of pages, which the callers rely on when they
// compare labels such as "Pagina 1 di 3". QVERIFY returns from the function it stands in, so here
// it ends this helper and not the test that called it.
void layOut(PageDocument &doc, int pages)
{
    // Positions and margins are in twips. On an A4 page 11906 wide, two margins of 1418 leave
    // 11906 - 2836 = 9070 for the text.
    doc.setMarginLeft(1418);
    doc.setMarginTop(1418);
    doc.setMarginRight(1418);
    doc.setMarginBottom(1418);
    // The bars split the footer into parts and the middle part is printed centred. %d becomes the
    // page number, so page 2 ends with "Pagina 2".
    doc.setFooterText(QStringLiteral("|Pagina %d|"));
    QVERIFY(doc.beginDoc());
    for (int page = 1; page <= pages; ++page) {
        // beginDoc() has already opened page 1, so a new page is asked for from the second round
        // on. Calling it in the first round would add a page and upset the page counts.
        if (page > 1)
            doc.newPage();
        doc.setFontSize(14);
        doc.setFontBold(true);
        doc.print(QStringLiteral("Pagina di prova %1\r\n\r\n").arg(page));
        doc.setFontSize(10);
        doc.setFontBold(false);
        doc.setTextAlign(PageDocument::AlignJustify);
        QStringList words;
        // The 120 words testo0 to testo119 make a paragraph of several lines for the justified
        // alignment, yet the block has to stay on its page: an overflow would raise the page
        // count.
        for (int i = 0; i < 120; ++i)
            words << QStringLiteral("testo%1").arg(i);
        doc.printBlock(words.join(u' '));
        doc.setFillColor(QColor(0, 128, 0));
        doc.setPenColor(QColor(0, 128, 0));
        doc.setFillStyle(0);
        // The square runs from x 1418 to 1718 and from y 6000 to 6300, which is 300 twips a side
        // or 20 pixels at 100 %.
        doc.drawRectangle(1418, 6000, 1418 + 300, 6300);
    }
    doc.endDoc();
}

// Builds the value ApplyZoomCombo receives from the zoom box. A listIndex of -1 stands for typed
// text, and 0 to 3 with an empty text for the entries that fit pages instead of giving a
// percentage. The id 9 is the one the toolbar gives mnuZoom.
PreviewTool zoomTool(const QString &text, int listIndex)
{
    PreviewTool tool;
    tool.name = QStringLiteral("mnuZoom");
    tool.id = 9;
    tool.text = text;
    tool.listIndex = listIndex;
    return tool;
}

// Sets the name alone and leaves the other fields at their defaults, which is enough for the tools
// passed to ExecutePreviewTool here.
PreviewTool namedTool(const char *name)
{
    PreviewTool tool;
    tool.name = QLatin1String(name);
    return tool;
}

// The pages the view shows, as drawn.
QList<QSize> shownPages(const PrintPreviewTestFrm &frm)
{
    QList<QSize> sizes;
    // The search goes through all levels below the scrolled widget and counts every QLabel as a
    // page, so a label added there for another purpose would change the results.
    for (const QLabel *page : frm.pageView()->widget()->findChildren<QLabel *>())
        sizes << page->pixmap().size();
    return sizes;
}

// Returns the names in the fixed order first, previous, next, last, whatever their place on the
// toolbar. Expected lists must use the same order, because QStringList comparison is sensitive to
// it.
QStringList enabledPageTools(const PrintPreviewTestFrm &frm)
{
    QStringList enabled;
    for (const char *name : {"mnuFirstPage", "mnuPreviousPage", "mnuNextPage", "mnuLastPage"}) {
        if (frm.tool(QLatin1String(name))->isEnabled())
            enabled << QLatin1String(name);
    }
    return enabled;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to get the rows for its namesake. The class has no fields, so each test builds its own
// printers and window and takes nothing from the one before.
class tst_PrintPreview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the environment is ready before any window
    // is made.
    void initTestCase() { prepareTestEnvironment(); }

    // Checks the window before any document is laid out, which is why the page label still shows
    // its placeholder and the zoom box its starting entry.
    void windowAndToolbarAsDesigned()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("Anteprima di stampa..."));
        const int screenHeight = frm.screen()->geometry().height();
        // The pixel of tolerance takes up rounding to whole pixels. A screen 800 high asks for
        // exactly 680.
        QVERIFY(std::abs(frm.height() - 0.85 * screenHeight) <= 1);
        // The design's proportions where the screen has room for them, its width where not
        // (the offscreen screen is square).
        const double wanted = 8415.0 * 0.85 * screenHeight / 5625.0;
        const int room = frm.screen()->availableGeometry().width();
        // With a screen 800 high and 800 wide, the wanted width is 8415 * 680 / 5625 = 1017.28,
        // more than the room, so 800 is expected. On a screen 1600 wide it would be 1017.
        QVERIFY2(
            std::abs(frm.width() - std::min(wanted, double(room))) <= 1,
            qPrintable(QStringLiteral("%1 for %2 in %3").arg(frm.width()).arg(wanted).arg(room)));
        QVERIFY(!frm.ShowPrintWindow());
        QStringList tools;
        for (const auto &tool : frm.ActiveBar21->band(QStringLiteral("barStandard"))->tools()) {
            // Separators are left out, so the list below fixes the names, ids, tooltips and order
            // of the real tools but not where the dividing lines stand.
            if (tool->kind() != ToolKind::Separator)
                tools << QStringLiteral("%1:%2:%3")
                             .arg(tool->name())
                             .arg(tool->id())
                             .arg(tool->toolTip());
        }
        QCOMPARE(
            tools,
            QStringList({QStringLiteral("mnuFirstPage:0:Prima pagina"),
                         QStringLiteral("mnuPreviousPage:1:Pagina precedente"),
                         QStringLiteral("mnuNextPage:2:Pagina successiva"),
                         QStringLiteral("mnuLastPage:3:Ultima pagina"),
                         QStringLiteral("mnuMargins:5:Margini"),
                         QStringLiteral("mnuFullScreen:6:Schermo intero"),
                         QStringLiteral("mnuPrint:7:Stampa"), QStringLiteral("mnuZoom100:14:100 %"),
                         QStringLiteral("mnuZoom:9:Zoom"), QStringLiteral("mnuClose:13:Chiudi"),
                         QStringLiteral("lblPage:12:Pagina")}));
        // The leading space belongs to the entry's text and the comparison is exact.
        QCOMPARE(frm.zoomBox()->currentText(), QStringLiteral(" Pagina intera"));
        QCOMPARE(frm.zoomBox()->count(), 13);
        // Entries 0 to 3 fit pages to the window, and this is the last of them. The percentages
        // follow, up to index 12, so inserting an entry here would shift the indexes that
        // ApplyZoomCombo interprets.
        QCOMPARE(frm.zoomBox()->itemText(3), QStringLiteral("Larghezza"));
        QCOMPARE(frm.zoomBox()->itemText(12), QStringLiteral("250 %"));
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina x di xx"));
        QCOMPARE(frm.VSPrinter2->objectName(), QStringLiteral("VSPrinter2"));
    }

    void aOnePageDocumentHasNoPaging()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 1);
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina 1 di 1"));
        // With a single page there is nothing before or after it, so all four tools are disabled.
        QCOMPARE(enabledPageTools(frm), QStringList());
    }

    void pagingToolsFollowThePageShown()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 3);
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina 1 di 3"));
        QCOMPARE(enabledPageTools(frm),
                 QStringList({QStringLiteral("mnuNextPage"), QStringLiteral("mnuLastPage")}));
        frm.tool(QStringLiteral("mnuNextPage"))->action()->trigger();
        QCOMPARE(frm.VSPrinter1->previewPage(), 2);
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina 2 di 3"));
        // Page 2 of 3 has pages on both sides, so moving there enables all four tools.
        QCOMPARE(enabledPageTools(frm).size(), 4);
        frm.ExecutePreviewTool(namedTool("mnuLastPage")); // as the popup menu calls it
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina 3 di 3"));
        QCOMPARE(enabledPageTools(frm),
                 QStringList({QStringLiteral("mnuFirstPage"), QStringLiteral("mnuPreviousPage")}));
        // Next on the last page is called directly, past the disabled toolbar action, and has to
        // leave page 3 in place. The same holds below for previous on page 1.
        frm.ExecutePreviewTool(namedTool("mnuNextPage"));
        QCOMPARE(frm.VSPrinter1->previewPage(), 3);
        // From page 3 this goes to 2 and the next call to 1, so the label checked after them shows
        // that both ended at the first page.
        frm.ExecutePreviewTool(namedTool("mnuPreviousPage"));
        frm.ExecutePreviewTool(namedTool("mnuFirstPage"));
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina 1 di 3"));
        frm.ExecutePreviewTool(namedTool("mnuPreviousPage"));
        QCOMPARE(frm.VSPrinter1->previewPage(), 1);
        QCOMPARE(frm.ShowPrintWindow(), false);
    }

    void marginsAndFullScreenToggle()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 1);
        frm.show();
        QVERIFY(!frm.VSPrinter1->previewMargins());
        frm.tool(QStringLiteral("mnuMargins"))->action()->trigger();
        QVERIFY(frm.VSPrinter1->previewMargins());
        // The document's flag and the action's check mark are tested as a pair after each trigger,
        // since either could change without the other.
        QVERIFY(frm.tool(QStringLiteral("mnuMargins"))->action()->isChecked());
        frm.tool(QStringLiteral("mnuMargins"))->action()->trigger();
        QVERIFY(!frm.VSPrinter1->previewMargins());
        QVERIFY(!frm.tool(QStringLiteral("mnuMargins"))->action()->isChecked());
        frm.tool(QStringLiteral("mnuFullScreen"))->action()->trigger();
        // Full screen means a maximised window here, not Qt's full-screen state.
        QVERIFY(frm.windowState() & Qt::WindowMaximized);
        QVERIFY(frm.tool(QStringLiteral("mnuFullScreen"))->action()->isChecked());
        frm.showNormal(); // restored by the window manager: the tool is released
        QVERIFY(!frm.tool(QStringLiteral("mnuFullScreen"))->action()->isChecked());
    }

    void applyZoomCombo_data()
    {
        // An empty text marks the rows that choose by index alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<int>("zoom");
        // The mode numbers do not follow the list: index 0 gives mode 3, index 1 mode 2, index 2
        // mode 1 and index 3 mode 4. Mode 0 is a plain percentage.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("box");
        // The window starts at 100 % (zoom mode 0 after mnuZoom100).
        QTest::newRow("whole page")
            << QString() << 0 << 100 << 3 << false << QStringLiteral("100 %");
        QTest::newRow("two pages")
            << QString() << 1 << 100 << 2 << false << QStringLiteral("100 %");
        QTest::newRow("thumbnails")
            << QString() << 2 << 100 << 1 << false << QStringLiteral("100 %");
        QTest::newRow("page width")
            << QString() << 3 << 100 << 4 << false << QStringLiteral("100 %");
        QTest::newRow("list 150 %")
            << QStringLiteral("150 %") << 9 << 150 << 0 << false << QStringLiteral("150 %");
        QTest::newRow("typed 1000")
            << QStringLiteral("1000") << -1 << 100 << 0 << true << QStringLiteral("100 %");
        // The number is within 10..250 but is refused as typed: it has four characters and no
        // percent sign. The same number followed by " %" is accepted further down.
        QTest::newRow("typed 12.5")
            << QStringLiteral("12.5") << -1 << 100 << 0 << true << QStringLiteral("100 %");
        // Rounding comes before the range check: 9.5 becomes 10 and is accepted, although the
        // typed number is below the limit.
        QTest::newRow("typed 9.5 is 10")
            << QStringLiteral("9.5") << -1 << 10 << 0 << false << QStringLiteral("10 %");
        // Halves round to the even neighbour, so 12.5 gives 12 while 13.5 in the next row gives
        // 14. Ordinary rounding up would pass the second row and fail this one.
        QTest::newRow("12.5 % is 12")
            << QStringLiteral("12.5 %") << -1 << 12 << 0 << false << QStringLiteral("12 %");
        QTest::newRow("13.5 % is 14")
            << QStringLiteral("13.5 %") << -1 << 14 << 0 << false << QStringLiteral("14 %");
        QTest::newRow("typed 5") << QStringLiteral("5") << -1 << 100 << 0 << true
                                 << QStringLiteral("100 %");
        // Both limits are inclusive: 250 passes and 251 is refused, just as 9.5 passes once it has
        // become 10.
        QTest::newRow("typed 250")
            << QStringLiteral("250") << -1 << 250 << 0 << false << QStringLiteral("250 %");
        QTest::newRow("typed 251 %")
            << QStringLiteral("251 %") << -1 << 100 << 0 << true << QStringLiteral("100 %");
        QTest::newRow("100 % again")
            << QStringLiteral("100 %") << 7 << 100 << 0 << false << QStringLiteral("100 %");
        // The index need not match the text. Past the page-fitting entries the percentage is read
        // from the text, which is also why another test can pass "150 %" with index 4.
        QTest::newRow("popup item 75 %")
            << QStringLiteral("75 %") << 4 << 75 << 0 << false << QStringLiteral("75 %");
    }

    void applyZoomCombo()
    {
        QFETCH(QString, text);
        QFETCH(int, listIndex);
        QFETCH(int, zoom);
        QFETCH(int, mode);
        QFETCH(bool, message);
        QFETCH(QString, box);
        FakePrinters printers;
        ScriptedMessages boxes;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 2);
        // Puts each row at a known 100 %, so that a refused value can be seen to leave mode, zoom
        // and box as they were.
        frm.ExecutePreviewTool(namedTool("mnuZoom100"));
        QCOMPARE(frm.VSPrinter1->zoomMode(), 0);
        QCOMPARE(frm.zoomBox()->currentText(), QStringLiteral("100 %"));
        const bool accepted = frm.ApplyZoomCombo(zoomTool(text, listIndex));
        // The return value and the message are opposites: a refusal gives false and one message,
        // an accepted value gives true and none.
        QCOMPARE(accepted, !message);
        QCOMPARE(frm.VSPrinter1->zoomMode(), mode);
        // The percentage is compared for mode 0 alone. In the fitting modes the size comes from
        // the window, and the 100 in those rows is a filler.
        if (mode == 0)
            QCOMPARE(frm.VSPrinter1->zoom(), zoom);
        QCOMPARE(boxes->texts(), message ? QStringList({ZoomMessage}) : QStringList());
        QCOMPARE(frm.zoomBox()->currentText(), box);
    }

    void zoomBoxKeepsDigitsAndAppliesOnEnter()
    {
        FakePrinters printers;
        ScriptedMessages boxes;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 1);
        frm.show();
        QLineEdit *edit = frm.zoomBox()->lineEdit();
        edit->clear();
        // Letters, the space and the percent sign are dropped while typing, leaving 1, 2 and 5.
        QTest::keyClicks(edit, QStringLiteral("1a2 %x5"));
        QCOMPARE(edit->text(), QStringLiteral("125"));
        // Backspace turns 125 into 12, and the point is then let through, giving 12.5.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral(".5"));
        QCOMPARE(edit->text(), QStringLiteral("12.5"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(boxes->texts(), QStringList({ZoomMessage})); // four characters, no "%"
        // setText replaces the content without key events, so the keystroke filter plays no part.
        // Key_Enter is the keypad key, where the step above used Key_Return, and both have to
        // apply the zoom.
        edit->setText(QStringLiteral("80"));
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(frm.VSPrinter1->zoom(), 80);
        QCOMPARE(frm.VSPrinter1->zoomMode(), 0);
        QCOMPARE(edit->text(), QStringLiteral("80 %"));
    }

    void popupMenuChecksAndActs()
    {
        FakePrinters printers;
        ScriptedMessages boxes;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 3);
        // 125 % is not among the menu's own percentages, so none of the six is checked and the
        // custom item is.
        frm.ApplyZoomCombo(zoomTool(QStringLiteral("125 %"), 8));
        PreviewMenuState state = frm.previewMenuState();
        // The four flags stand for first, previous, next and last, the same order as mnuPP_Page0
        // to mnuPP_Page3. The outer parentheses keep the macro from splitting its arguments at the
        // commas inside the braces.
        QCOMPARE(state.pageEnabled, (std::array<bool, 4> {false, false, true, true}));
        QCOMPARE(state.percentChecked, (std::array<bool, 6> {}));
        QVERIFY(state.customChecked);

        // The caller owns the menu that is built. Being declared after the window, it is destroyed
        // before it, so its actions do not outlive the window they act on.
        std::unique_ptr<QMenu> menu(buildPreviewMenu(frm));
        QCOMPARE(menu->objectName(), QStringLiteral("mnuPrintPreview"));
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("mnuPP_Zoom_Custom"))->isChecked());
        QVERIFY(!menu->findChild<QAction *>(QStringLiteral("mnuPP_Page0"))->isEnabled());
        // Index 2 is the next-page item, not page 2. The window goes to page 2 because it was on
        // page 1.
        menu->findChild<QAction *>(QStringLiteral("mnuPP_Page2"))->trigger();
        QCOMPARE(frm.VSPrinter1->previewPage(), 2);
        QCOMPARE(frm.pageLabelText(), QStringLiteral("Pagina 2 di 3"));
        QCOMPARE(enabledPageTools(frm).size(), 4);

        menu->findChild<QAction *>(QStringLiteral("mnuPP_Zoom_Percent1"))->trigger();
        QCOMPARE(frm.VSPrinter1->zoom(), 50);
        QCOMPARE(frm.zoomBox()->currentText(), QStringLiteral("50 %"));
        // The state is a copy taken at the time of the call, so it is fetched again after the zoom
        // changed. Index 1 is the 50 % item.
        state = frm.previewMenuState();
        QVERIFY(state.percentChecked[1]);
        QVERIFY(!state.customChecked);

        // The custom item: a number out of 10..250 is refused by the window's rule and the box
        // shows the zoom in force; no number, 0 or beyond 16 bits do nothing.
        for (const QString &typed :
             {QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("70000")}) {
            // The answer has to be queued before the trigger, because the question is asked and
            // answered while trigger() runs.
            boxes->inputs.enqueue(typed);
            menu->findChild<QAction *>(QStringLiteral("mnuPP_Zoom_Custom"))->trigger();
        }
        QCOMPARE(boxes->texts(), QStringList());
        QCOMPARE(frm.VSPrinter1->zoom(), 50);
        // 300 is a usable number but above 250, so it reaches the window's range check. The list
        // compared next holds one message, which also shows that the four inputs before it gave
        // none.
        boxes->inputs.enqueue(QStringLiteral("300"));
        menu->findChild<QAction *>(QStringLiteral("mnuPP_Zoom_Custom"))->trigger();
        QCOMPARE(boxes->texts(), QStringList({ZoomMessage}));
        QCOMPARE(boxes->inputsShown.last().prompt,
                 QStringLiteral("Inserisci la percentuale di zoom (10..250):"));
        QCOMPARE(boxes->inputsShown.last().title, QStringLiteral("Zoom"));
        QCOMPARE(frm.VSPrinter1->zoom(), 50);
        QCOMPARE(frm.zoomBox()->currentText(), QStringLiteral("50 %"));
        boxes->inputs.enqueue(QStringLiteral("180"));
        menu->findChild<QAction *>(QStringLiteral("mnuPP_Zoom_Custom"))->trigger();
        QCOMPARE(frm.VSPrinter1->zoom(), 180);
        QCOMPARE(frm.zoomBox()->currentText(), QStringLiteral("180 %"));

        // Copy and print act on the page shown.
        QGuiApplication::clipboard()->clear();
        // The clipboard was cleared just before, so an image found now comes from this action.
        menu->findChild<QAction *>(QStringLiteral("mnuPP_Copy"))->trigger();
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        menu->findChild<QAction *>(QStringLiteral("mnuPP_Print"))->trigger();
        QCOMPARE(printers->delivered.size(), 1);
        // Page 2 is still shown from the earlier paging, so the job runs from 2 to 2 out of three
        // pages, and it goes out without a prompt.
        QCOMPARE(printers->delivered[0].job.fromPage, 2);
        QCOMPARE(printers->delivered[0].job.toPage, 2);
        QVERIFY(!printers->delivered[0].job.prompt);
    }

    void rightClickOnThePagesPopsTheMenu()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 2);
        int shown = 0;
        // Replaces the showing of the menu with a counter, so no real menu opens and waits for
        // input during the test.
        setPreviewMenuPopup([&](PreviewMenuHost &host, const QPoint &) {
            ++shown;
            // The cast brings both sides to the same base type. The address of a base part can
            // differ from that of the whole window.
            QCOMPARE(&host, static_cast<PreviewMenuHost *>(&frm));
        });
        frm.show();
        QWidget *pages = frm.pageView()->viewport();
        // The left click comes first to show that the count rises for the right button and not for
        // just any press.
        QTest::mouseClick(pages, Qt::LeftButton);
        QCOMPARE(shown, 0);
        QTest::mouseClick(pages, Qt::RightButton);
        QCOMPARE(shown, 1);
        // The hook is set outside the window and its lambda refers to local variables, so it is
        // removed before they go out of scope.
        setPreviewMenuPopup({});
    }

    // A press on a page goes where the window system sends it, the innermost widget under the
    // pointer; the menu it opens changes the zoom, and so the pages, before the press has been
    // delivered.
    void aRightClickOnAPageOpensOneMenuThatMayRedrawThePages()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 2);
        int shown = 0;
        setPreviewMenuPopup([&](PreviewMenuHost &host, const QPoint &) {
            ++shown;
            host.ApplyZoomCombo(zoomTool(QStringLiteral("150 %"), 4));
        });
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        const QList<QSize> before = shownPages(frm);
        // The document has two pages, but the starting view draws one at a time.
        QCOMPARE(before.size(), 1);
        QWidget *view = frm.pageView();
        const QPoint at = view->rect().center();
        // childAt finds the innermost widget at the point, as the window system would. The
        // QPointer becomes null if that widget is deleted, which the check after the click depends
        // on.
        QPointer<QWidget> target = view->childAt(at);
        QVERIFY(target);
        // The point is given in the view's coordinates and has to be converted to those of the
        // widget that receives the click.
        QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(view, at));
        setPreviewMenuPopup({});
        QCOMPARE(shown, 1);
        QVERIFY(target); // what took the press outlives the pages it shows
        QCOMPARE(frm.VSPrinter1->zoom(), 150);
        // At 150 % an A4 page is 1190.6 by 1683.8 pixels, rounded to 1191 by 1684.
        QCOMPARE(shownPages(frm), QList<QSize>({QSize(1191, 1684)}));
    }

    // Each way of setting the zoom redraws the page at it and shows it in the zoom box. A4 is
    // 11906 x 16838 twips, at 15 twips a pixel 794 x 1123 pixels at 100 %.
    void everyWayOfZoomingRedrawsThePage_data()
    {
        QTest::addColumn<QString>("how");
        // The meaning depends on the column before it: the entry's text for list, the keys for
        // typed, the answer for custom, an action's object name for menu, and nothing for tool.
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("box");
        QTest::newRow("100 % tool") << "tool" << QString() << 100 << "100 %";
        QTest::newRow("list 150 %") << "list"
                                    << "150 %" << 150 << "150 %";
        QTest::newRow("typed 150") << "typed"
                                   << "150" << 150 << "150 %";
        QTest::newRow("typed 15, no completion to 150") << "typed"
                                                        << "15" << 15 << "15 %";
        QTest::newRow("typed 9.5") << "typed"
                                   << "9.5" << 10 << "10 %";
        QTest::newRow("menu 75 %") << "menu"
                                   << "mnuPP_Zoom_Percent2" << 75 << "75 %";
        QTest::newRow("menu custom 175") << "custom"
                                         << "175" << 175 << "175 %";
    }
    void everyWayOfZoomingRedrawsThePage()
    {
        QFETCH(QString, how);
        QFETCH(QString, given);
        QFETCH(int, zoom);
        QFETCH(QString, box);
        FakePrinters printers;
        ScriptedMessages boxes;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 1);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // The window starts on the whole page at another zoom than any asked here.
        QCOMPARE(frm.VSPrinter1->zoomMode(), int(PageDocument::ZoomWholePage));
        QVERIFY(frm.pageView()->effectiveZoom() != zoom);
        QComboBox *zoomBox = frm.zoomBox();
        if (how == u"tool") {
            frm.tool(QStringLiteral("mnuZoom100"))->action()->trigger();
        } else if (how == u"list") {
            // Chosen with the keyboard, as the list reports a choice.
            zoomBox->setFocus();
            // Selects the entry above the wanted one so that the Down key makes the final step. A
            // combo box reports a choice as activated when the user makes it, not when
            // setCurrentIndex does. The wanted entry therefore cannot be the first in the list.
            zoomBox->setCurrentIndex(zoomBox->findText(given) - 1);
            QTest::keyClick(zoomBox, Qt::Key_Down);
        } else if (how == u"typed") {
            QLineEdit *edit = zoomBox->lineEdit();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); // over what it shows
            QTest::keyClicks(edit, given);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            std::unique_ptr<QMenu> menu(buildPreviewMenu(frm));
            if (how == u"custom") {
                boxes->inputs.enqueue(given);
                menu->findChild<QAction *>(QStringLiteral("mnuPP_Zoom_Custom"))->trigger();
            } else {
                menu->findChild<QAction *>(given)->trigger();
            }
        }
        QCOMPARE(boxes->texts(), QStringList());
        QCOMPARE(frm.VSPrinter1->zoomMode(), 0);
        QCOMPARE(frm.VSPrinter1->zoom(), zoom);
        QCOMPARE(zoomBox->currentText(), box);
        // Twips divided by 15 give pixels at 100 %, and zoom / 100 scales them, hence the single
        // divisor 1500. At 75 % the width is 595.3 and the height 841.9, giving 595 by 842.
        const QSize page(int(roundHalfEven(11906 * zoom / 1500.0)),
                         int(roundHalfEven(16838 * zoom / 1500.0)));
        QCOMPARE(shownPages(frm), QList<QSize>({page}));
    }

    // A typed zoom below the range is refused as typed, not completed to a list entry.
    void aTypedZoomBelowTheRangeIsRefused()
    {
        FakePrinters printers;
        ScriptedMessages boxes;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 1);
        frm.show();
        // Starts from 100 %, so the zoom and the text that must come back after the refusal are
        // known.
        frm.ExecutePreviewTool(namedTool("mnuZoom100"));
        QLineEdit *edit = frm.zoomBox()->lineEdit();
        edit->setFocus();
        // Selects the whole text so that the typed digit replaces it. Without this the 5 would be
        // added to what the box already shows.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(boxes->texts(), QStringList({ZoomMessage}));
        QCOMPARE(frm.VSPrinter1->zoom(), 100);
        QCOMPARE(edit->text(), QStringLiteral("100 %"));
    }

    // Lists four ways to end the dialog. Printing is requested by the print tool alone, and the
    // other three leave the flag false.
    void printToolHidesWithShowPrintWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("print");
        QTest::newRow("print tool") << QStringLiteral("print") << true;
        QTest::newRow("close tool") << QStringLiteral("close") << false;
        QTest::newRow("escape") << QStringLiteral("escape") << false;
        QTest::newRow("close box") << QStringLiteral("closebox") << false;
    }

    void printToolHidesWithShowPrintWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, print);
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 2);
        // exec() blocks until the window closes, so the closing step is queued beforehand and runs
        // once the dialog's event loop has started. The captured locals are still alive then,
        // because exec() has not returned.
        QTimer::singleShot(0, &frm, [&] {
            if (how == u"print")
                frm.tool(QStringLiteral("mnuPrint"))->action()->trigger();
            else if (how == u"close")
                frm.tool(QStringLiteral("mnuClose"))->action()->trigger();
            else if (how == u"escape")
                QTest::keyClick(&frm, Qt::Key_Escape);
            else
                frm.close();
        });
        frm.exec();
        // The window is hidden but not destroyed, so its flag and its document can still be read.
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.ShowPrintWindow(), print);
        QCOMPARE(frm.VSPrinter1->pageCount(), 2); // the caller reads and prints it after
    }

    void reportRuleAtThePageEndLinesUpWithTheBlockRule()
    {
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        PageDocument &doc = *frm.VSPrinter1;
        doc.setMarginLeft(1418);
        doc.setMarginTop(1418);
        doc.setMarginRight(1418);
        doc.setMarginBottom(1418);
        doc.setFooterText(QStringLiteral("|Pagina %d|"));
        QVERIFY(doc.beginDoc());
        // The text area ends at 16838 - 1418 = 15420, so starting at 12000 leaves 3420 twips and
        // the block soon runs over the page end.
        doc.setCurrentY(12000);
        // A question block as the printed report lays it out: rule top and x, a text margin
        // right of the badge, the pen in the result colour.
        ReportRuleTop = doc.currentY();
        ReportRuleLeft = doc.marginLeft();
        doc.setPenColor(QColor(128, 0, 0));
        // Moves the text to 1818 while the rule keeps its own left edge at 1418, so a rule drawn
        // at the current margin would fail the x checks below.
        doc.setMarginLeft(1418 + 400);
        QStringList words;
        for (int i = 0; i < 1200; ++i)
            words << QStringLiteral("parola");
        doc.printBlock(words.join(u' '));
        // Three pages give at least two page ends: one where the rule starts at the block's top,
        // and one where it starts at the top margin.
        QVERIFY(doc.pageCount() >= 3);
        QCOMPARE(doc.marginLeft(), 1818); // given back when the next page began
        QCOMPARE(doc.penColor(), QColor(128, 0, 0));
        // These two variables are not part of the document, so they are put back to 0 before it is
        // closed and do not carry over into later tests.
        ReportRuleTop = 0;
        ReportRuleLeft = 0;
        doc.endDoc();
        // Stops before the last page, since the subject is the rule drawn where the block runs on
        // to another page.
        for (int page = 1; page < doc.pageCount(); ++page) {
            const PageOp *rule = nullptr;
            for (const PageOp &op : doc.pageOps(page)) {
                if (op.kind == PageOp::Kind::Line)
                    rule = &op;
            }
            QVERIFY2(rule, qPrintable(QString::number(page)));
            QCOMPARE(rule->from.x(), 1418);
            QCOMPARE(rule->to.x(), 1418);
            // On page 1 the rule starts where the block began. On the following pages the block
            // continues from the top margin, so the rule starts at 1418.
            QCOMPARE(rule->from.y(), page == 1 ? 12000 : 1418);
            // The rule has to end below 15020, that is within the last 400 twips of the text area,
            // whose end is at 15420.
            QVERIFY(rule->to.y() > 16838 - 1418 - 400);
            QCOMPARE(rule->penColor, QColor(128, 0, 0));
            // The footer stays centred although the page ended with the rule's margin.
            const PageOp &footer = doc.pageOps(page).back();
            QCOMPARE(footer.text, QStringLiteral("Pagina %1").arg(page));
            // The footer's middle has to be at 5953, half the page width, give or take one twip
            // for rounding. Centring between the shifted left margin of 1818 and the right one
            // would put it 200 twips to the right.
            QVERIFY(std::abs(footer.at.x() + footer.bounds.width() / 2 - 11906 / 2) <= 1);
        }
    }

    void showsAThreePageDocument()
    {
        // Under a real X server (QUORILO_SCREENSHOT names the file) this leaves a picture of the
        // window to look at; offscreen it checks the pages are drawn at the zoom asked for.
        FakePrinters printers;
        PrintPreviewTestFrm frm;
        layOut(*frm.VSPrinter1, 3);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        frm.ApplyZoomCombo(zoomTool(QString(), 1)); // two pages
        frm.ExecutePreviewTool(namedTool("mnuMargins"));
        QTest::qWait(50);
        QVERIFY(frm.pageView()->effectiveZoom() > 5);
        // An unset variable gives an empty path, and the test then ends after the zoom check
        // without writing a picture.
        const QString path = qEnvironmentVariable("QUORILO_SCREENSHOT");
        if (!path.isEmpty()) {
            QTest::qWait(500);
            QVERIFY(frm.grab().save(path));
            std::unique_ptr<QMenu> menu(buildPreviewMenu(frm, &frm));
            // popup() returns at once, unlike exec(), so the test can wait for the menu to be
            // drawn and then take its picture.
            menu->popup(frm.mapToGlobal(QPoint(200, 200)));
            QTest::qWait(300);
            QVERIFY(menu->grab().save(path + QStringLiteral(".menu.png")));
        }
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because a class with Q_OBJECT defined in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(tst_PrintPreview)
#include "tst_printpreview.moc"
