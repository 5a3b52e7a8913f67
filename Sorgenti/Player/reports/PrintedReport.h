#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>

class PageDocument;
struct Questionnaire;
struct ReportModel;
struct RunState;

// The printed report of one finished test: a general part from the report model's information
// rows, the evaluation texts and, with details, one block per shown question that the result
// filter admits, on a page document in twips (A4 portrait, 1418-twip margins).

// What the report is made for.
struct PrintedReportRequest
{
    enum Action { Preview = 0, Print = 1, SaveFile = 2 };
    int action = Preview;
    bool withDetails = false;
    bool promptPrinter = false; // the print dialog first
    int copies = 1;
    int resultFilter = 15; // AnswerFilterBits; 0 means 15
    // A setting of the printer that the page document has no counterpart for; kept for callers.
    bool printOption = true;
    QString fileName; // SaveFile only: the PDF written
};

// Shows the finished document in the preview window modally and answers whether the user asked
// for it to be printed there.
using PrintedReportPreview = std::function<bool(PageDocument &document)>;

// The colour of a question's badge and rule: green for a right answer, dark red for a wrong one,
// black for a null one.
QColor ResultColour(int resultClass);

// The centred page header: the product, the creation date and the maker's site.
QString PrintedReportHeader(const QDateTime &created);

// Lays the report out on an open document, from the title to the last detail block (the steps
// between beginning and ending the document).
void LayOutPrintedReport(PageDocument &document, const Questionnaire &questionnaire,
                         const RunState &run, const ReportModel &model, bool withDetails,
                         int resultFilter);

// The detail block of the question at run position p at the current position: its badge, its
// text, the given answer and (when answers were checked and it is checked) the right one, with a
// rule in the result colour down its left edge. ReportRuleTop is above 0 while it is printed.
void PrintQuestionDetail(PageDocument &document, const Questionnaire &questionnaire,
                         const RunState &run, int position);

// Makes the report as the request says, once, or once per copy when the printer cannot make
// copies: each document has its own creation date. A document that cannot begin is told with
// its code and nothing is printed, saved or shown. preview is called for Preview only. The
// status band shows what is being done and is reset at the end. Answers whether every document
// was delivered (a failed print or save is the page document's error()). Never throws.
bool PrintGeneralReport(PageDocument &document, const Questionnaire &questionnaire,
                        const RunState &run, const ReportModel &model,
                        const PrintedReportRequest &request, const PrintedReportPreview &preview);

// The message for a document that could not begin.
QString PrintBeginErrorText(int code, const QString &description);
