/*
 * Turns a message's rich text into printable pages in three steps that feed one another: the text
 * is laid out once, copies and page range become a flat list of page numbers, and those pages are
 * drawn in that order into a second document. Both documents get the same paper and margins, set
 * before beginDoc, so a page copied by number keeps its place on the sheet.
 */
#include "MessagePrint.h"

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"

namespace {

constexpr int marginTwips = 1440;

void setUpPage(PageDocument &document)
{
    document.setPaperSize(PageDocument::PaperA4);
    document.setMarginLeft(marginTwips);
    document.setMarginTop(marginTwips);
    document.setMarginRight(marginTwips);
    document.setMarginBottom(marginTwips);
}

} // namespace

bool LayOutMessagePages(const RichTextDocument &text, PageDocument &pages)
{
    // Laid out for counting and copying pages only: no printer is asked.
    pages.setDevice(QString());
    setUpPage(pages);
    if (!pages.beginDoc())
        return false;
    pages.setTextRtf(true);
    pages.printBlock(text.RTFText());
    pages.endDoc();
    return pages.pageCount() > 0;
}

QList<int> MessagePrintSequence(int copies, int fromPage, int toPage)
{
    QList<int> sequence;
    // A bad count or a reversed range gives the empty list, which BuildMessagePrint answers with
    // false.
    if (copies < 1 || fromPage < 1 || toPage < fromPage)
        return sequence;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = fromPage; page <= toPage; ++page)
            sequence.append(page);
    }
    return sequence;
}

bool BuildMessagePrint(const PageDocument &pages, const QList<int> &sequence, PageDocument &out)
{
    if (sequence.isEmpty())
        return false;
    setUpPage(out);
    if (!out.beginDoc())
        return false;
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        if (i > 0)
            out.newPage();
        out.drawPageOf(pages, sequence.at(i));
    }
    out.endDoc();
    return true;
}
