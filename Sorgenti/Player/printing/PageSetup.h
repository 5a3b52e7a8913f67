#pragma once

#include <QString>

class PageDocument;

// Gives the document the page of every printed document: A4, portrait, margins of 1418 twips.
// A missing printer, A4 or portrait is told to the user; the set-up always completes.
void SetupPrinterPage(PageDocument &printer);

// The printed width in twips of a rich text laid out over the whole page width (both margins 0):
// the right edge of its widest laid-out line. Measured on the hidden measuring document
// "VSPrinter2" beside printer (a document of its own when there is none), so the document being
// laid out is not touched.
float MeasureRtfWidth(PageDocument &printer, const QString &rtf);
