/*
 * Prepares the page for printed documents and measures how wide a rich text would print.
 * SetupPrinterPage reports what the printer lacks but goes on, so layout can follow in any case.
 * MeasureRtfWidth lays the text out on a second document and reads the extent of the result,
 * leaving the caller's document as it is.
 */
#include "PageSetup.h"

#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "Platform/Pointer.h"

namespace {

// Shows the normal pointer while the user has to answer the box. Afterwards the pointer is set to
// busy, whatever it was before.
void tell(const QString &text)
{
    setPointer(PointerShape::Normal);
    MsgBox(text, MessageButtons::Ok, MessageIcon::Information);
    setPointer(PointerShape::Busy);
}

} // namespace

void SetupPrinterPage(PageDocument &printer)
{
    if (printer.deviceCount() <= 0)
        tell(QStringLiteral("Nel sistema corrente non è presente alcuna stampante; potrebbero "
                            "verificarsi alcuni problemi durante la visualizzazione "
                            "dell'anteprima. Per non visualizzare più questo messaggio, è "
                            "possibile installare il driver di una qualsiasi stampante."));
    if (printer.paperSizeAvailable(PageDocument::PaperA4))
        printer.setPaperSize(PageDocument::PaperA4);
    else
        tell(QStringLiteral("Impossibile utilizzare il formato %1 poichè non è supportato dalla "
                            "stampante corrente.")
                 .arg(QStringLiteral("A4")));
    printer.setOrientation(0);
    // Read back because a printer may not take the setting; the value returned tells whether it
    // did.
    if (printer.orientation() != 0)
        tell(QStringLiteral("Impossibile modificare l'orientamento della pagina. La stampante "
                            "corrente non supporta tale modalità."));
    printer.setMarginTop(1418);
    printer.setMarginBottom(1418);
    printer.setMarginLeft(1418);
    printer.setMarginRight(1418);
}

float MeasureRtfWidth(PageDocument &printer, const QString &rtf)
{
    PageDocument *measuring = printer.parent()
        ? printer.parent()->findChild<PageDocument *>(QStringLiteral("VSPrinter2"))
        : nullptr;
    // The hidden document may itself be the one asking. Measuring on it would begin a new document
    // over its content, so another is used.
    if (!measuring || measuring == &printer) {
        // One for the program's life: answer layouts measure every answer of every question.
        static PageDocument *const own = new PageDocument;
        measuring = own;
    }
    // Measuring needs no printer: a printer that cannot begin a document must not stop it.
    measuring->setDevice(QString());
    // Same paper and orientation as the caller's document, so that lines break at the same page
    // width.
    measuring->setPaperSize(printer.paperSize());
    measuring->setOrientation(printer.orientation());
    const bool wasRtf = measuring->textRtf();
    measuring->beginDoc();
    measuring->setMarginLeft(0);
    measuring->setMarginRight(0);
    measuring->setIndentLeft(0);
    measuring->setIndentRight(0);
    measuring->setCurrentX(0);
    measuring->setTextRtf(true);
    measuring->printBlock(rtf);
    measuring->setTextRtf(wasRtf);
    measuring->endDoc();
    const QRect bounds = measuring->contentBounds();
    // Nothing laid out gives 0. A text reaching beyond the page counts up to the page width only.
    return bounds.isNull() ? 0.0f
                           : float(std::min(bounds.x() + bounds.width(), measuring->pageWidth()));
}
