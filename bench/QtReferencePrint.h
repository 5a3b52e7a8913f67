#pragma once

#include "Platform/RichTextDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

// The yardstick of the printing benchmarks: a rich text read by our reader into one document and
// printed by Qt itself to a PDF of A4 with 2.5 cm margins. Gives the number of pages.
inline int PrintWithQtToPdf(const QString &rtf, const QString &pdfPath)
{
    RichTextDocument all;
    all.SetRTFText(rtf);
    // A4 with 2.5 cm margins, in the document's units (pixels at 96 dpi).
    all.document()->setPageSize(QSizeF(210 / 25.4 * 96, 297 / 25.4 * 96));
    all.document()->setDocumentMargin(25 / 25.4 * 96);
    QPdfWriter writer(pdfPath);
    writer.setResolution(1440);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter));
    all.document()->print(&writer);
    return all.document()->pageCount();
}
