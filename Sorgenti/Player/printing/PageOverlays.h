#pragma once

#include <QList>

class PageDocument;
struct Questionnaire;

// Where each page (index = page number, entry 0 unused) is blanked after its document ended:
// the y at which a question began that was printed again on the next page; 0 nothing.
QList<int> &PageCutY();
void ResetPageCutY();

// Draws over a finished document: the blanking of moved questions (with the document's own
// margins) and, on every page (page 1 too unless the questionnaire skips it), the odd or even
// header and footer with their rules; page-number and page-count fields get their values.
// Nothing is re-opened when there is neither a header, a footer nor anything to blank. The
// document's position, margins, indents, lines and font are left as they were.
void ApplyPageOverlays(PageDocument &printer, const Questionnaire &questionnaire);

// The solutions sign (Wingdings 180, 14 points) ending on the right margin above the top margin;
// the position goes on at the answer column when a blank mark is being printed.
void PrintSolutionsMarker(PageDocument &printer);

// The header and footer band of the page set-up: left and right margin and the header's
// distance from the top, in twips.
int HeaderFooterLeftMargin(const Questionnaire &questionnaire);
int HeaderFooterRightMargin(const Questionnaire &questionnaire);
int HeaderDistance(const Questionnaire &questionnaire);
