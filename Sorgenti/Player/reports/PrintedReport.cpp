/*
 * Lays the general report out in a PageDocument and prints it, saves it or hands it to a preview.
 * PrintGeneralReport sets up the page, settles who makes the copies and, for each document, calls
 * beginDoc, LayOutPrintedReport and endDoc in that order before delivery. The layout writes title,
 * general rows and evaluations, then on request a detail part in which the questions that pass the
 * filter go through PrintQuestionDetail. ReportRuleTop and ReportRuleLeft are shared state: they
 * hold the start of the current question's side rule and are set back to 0 after its block.
 */
#include "PrintedReport.h"

#include "AnswerFilter.h"
#include "AnswerTexts.h"
#include "ReportModel.h"

#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "Platform/Pointer.h"
#include "Platform/ProgramLocale.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"
#include "core/TextHelpers.h"
#include "core/WebAddresses.h"
#include "engine/EngineClock.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "printing/NumberLabels.h"
#include "printing/PageSetup.h"
#include "printing/ReportRule.h"

#include <QLocale>

namespace {

// About 2.5 cm, at 1440 twips to the inch.
constexpr int PageMargin = 1418; // twips, every side

const QString &lineEnd()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

// A title or section heading in a box as wide as the text area at the current position.
void printHeadingBox(PageDocument &document, const QString &text)
{
    // The width is that between the margins, so the box ends at the right margin when the current
    // x stands at the left one.
    const int width = document.pageWidth() - document.marginLeft() - document.marginRight();
    document.printTextBox(text, document.currentX(), document.currentY(), width, 0);
}

bool scaleHasRanges(const Questionnaire &questionnaire, int scale)
{
    const BoundedArray2D<EvaluationRange> &ranges = questionnaire.EvaluationRanges;
    return ranges.contains(scale, ranges.lower2()) && ranges(scale, ranges.lower2()).RangeCount > 0;
}

void printTitle(PageDocument &document, const QString &title)
{
    document.setTextAlign(PageDocument::AlignCenter);
    document.setFontBold(true);
    document.setFontSize(14);
    document.print(lineEnd());
    printHeadingBox(document, title);
    document.print(lineEnd() + lineEnd());
    document.setFontBold(false);
    document.setFontSize(10);
    document.setTextAlign(PageDocument::AlignLeft);
}

// A row may hold a heading, a label with its value, or both. A heading leaves bold on, and the
// next label switches it off. A value whose row has no label is not printed.
void printGeneralPart(PageDocument &document, const ReportModel &model)
{
    for (const ReportInfoRow &row : model.infoRows) {
        if (!row.heading.isEmpty()) {
            document.setFontBold(true);
            document.print(lineEnd());
            printHeadingBox(document, QLatin1Char(' ') + row.heading);
            document.print(lineEnd() + lineEnd());
        }
        if (!row.label.isEmpty()) {
            document.setFontBold(false);
            document.setFontItalic(true);
            document.print(row.label);
            document.setFontItalic(false);
            document.print(QStringLiteral(" "));
            // The value wraps between the margins, so a long path or a typed text never runs
            // off the page; its first line follows the label.
            document.printBlock(row.value);
        }
    }
}

void printEvaluationPart(PageDocument &document, const Questionnaire &questionnaire,
                         const RunState &run)
{
    const BoundedArray<NameValuePair> &scales = questionnaire.ScoreScales;
    if (!scaleHasRanges(questionnaire, 0)
        && !(scales.contains(1) && scaleHasRanges(questionnaire, 1)))
        return;
    // With a single scale the text stands alone; from two scales on, each is led by its name, as
    // in "Name: text". Scale 0 is included even where ranges exist on scale 1 alone.
    const bool several = scales.upper() > 0;
    for (int s = 0; s <= scales.upper(); ++s) {
        if (s == 0) {
            document.setFontBold(true);
            document.print(lineEnd());
            printHeadingBox(document, QStringLiteral(" Valutazione"));
            document.print(lineEnd());
            document.setFontBold(false);
        }
        const QString text = run.EvaluationTexts.value(s);
        if (several) {
            document.setFontItalic(true);
            document.print(scales[s].Name + QLatin1Char(':'));
            document.setFontItalic(false);
            document.print(QStringLiteral(" "));
        }
        document.printBlock(text);
    }
}

void printBlockAsRtf(PageDocument &document, const QString &text)
{
    document.setTextRtf(true);
    document.printBlock(text);
    document.setTextRtf(false);
}

} // namespace

QColor ResultColour(int resultClass)
{
    switch (resultClass) {
    case int(ResultClass::Correct):
        return QColor(0, 128, 0);
    case int(ResultClass::Wrong):
        return QColor(128, 0, 0);
    default:
        return QColor(0, 0, 0);
    }
}

QString PrintedReportHeader(const QDateTime &created)
{
    // The Italian locale names the weekday whatever the system's language. Both values go into one
    // arg call, so a "%2" inside the first would not be taken for a marker.
    return QStringLiteral("|Rapporto generato da Quorilo Player 2000 - %1 - %2|")
        .arg(ItalianLocale().toString(created, QStringLiteral("dddd, dd/MM/yyyy '@' HH:mm:ss")),
             MakerSiteAddress());
}

QString PrintBeginErrorText(int code, const QString &description)
{
    if (code == PageDocument::ErrorPrinterNotAccessible
        || code == PageDocument::ErrorPrinterOffline)
        return QStringLiteral("Impossibile accedere alla stampante. Assicurarsi che la stampante "
                              "sia disponibile e collegata correttamente (%1).")
            .arg(code);
    return QStringLiteral("Si è verificato un errore prima di iniziare la stampa. %1 (%2).")
        .arg(description)
        .arg(code);
}

// Prints one question's block: number label, question text, the given answer and, where a result
// is shown, the right one, with a coloured rule down the left side. It restores the left margin,
// pen colour and x position for the next block. A position without state or question prints
// nothing.
void PrintQuestionDetail(PageDocument &document, const Questionnaire &questionnaire,
                         const RunState &run, int position)
{
    const QuestionState *state = run.stateAt(position);
    const int index = run.questionAt(position);
    if (!state || !questionnaire.Questions.contains(index))
        return;
    const QuestionRecord &question = questionnaire.Questions[index];

    RichTextDocument &control = QuestionScratchTextControl();
    qint64 filePosition = 0;
    bool ok = true;
    // filePosition runs on from the question text through the answers, so the blocks must be
    // loaded in this order, text first and then answers 1 to AnswerCount.
    const QString questionRtf = LoadQuestionTextBlock(
        control, question, QuestionTextMode::QuestionText, 0, -1, filePosition, true, true, &ok);
    QStringList answers;
    for (int f = 1; f <= question.AnswerCount; ++f) {
        // After a block that could not be read the file position means nothing; the message
        // has been shown once.
        answers << (ok ? LoadQuestionTextBlock(control, question, QuestionTextMode::Answer, f, -1,
                                               filePosition, false, false, &ok)
                       : QString());
    }
    const AnswerItems items
        = BuildAnswerItems(question, *state, answers, AnswerTextVariant::PrintedDetail);

    const QColor savedPen = document.penColor();
    const bool showsResult = run.HasCheckedAnswers && IsCheckedQuestion(question);
    const QColor colour
        = showsResult ? ResultColour(int(run.reportedResultClass(position))) : QColor(Qt::black);
    document.setPenColor(colour);

    const int blockLeft = document.marginLeft();
    const int blockTop = document.currentY();
    const int blockPage = document.currentPage();
    // Set before anything of the block is printed, since later calls may break the page while the
    // block is open.
    ReportRuleTop = blockTop;
    ReportRuleLeft = blockLeft;

    PrintNumberLabel(document, questionnaire.PrintSettings, QuestionBadge, qint16(position), 0);

    // The text starts 400 twips right of where the label left x, or 525 from position 100 on,
    // where the number has three digits or more. Moving the left margin too makes wrapped lines
    // start there.
    const int textMargin = document.currentX() + (position < 100 ? 400 : 525);
    document.setMarginLeft(textMargin);
    document.setCurrentX(textMargin);
    printBlockAsRtf(document, questionRtf);

    document.setFontItalic(true);
    document.print(QStringLiteral("Risposta data: "));
    document.setFontItalic(false);
    // The margin moves to the end of the label, so wrapped lines of the answer align under its
    // first line.
    document.setMarginLeft(document.currentX());
    printBlockAsRtf(document, JoinAnswerItems(items.given, AnswerTextVariant::PrintedDetail));

    if (showsResult) {
        document.setMarginLeft(textMargin);
        document.setCurrentX(textMargin);
        document.setFontItalic(true);
        document.print(QStringLiteral("Risposta esatta: "));
        document.setFontItalic(false);
        document.setMarginLeft(document.currentX());
        printBlockAsRtf(document, JoinAnswerItems(items.right, AnswerTextVariant::PrintedDetail));
    }

    // The block is closed before its last stretch of rule is drawn, so a later page break finds no
    // open block.
    ReportRuleTop = 0;
    ReportRuleLeft = 0;
    document.setMarginLeft(blockLeft);
    // A block that crossed a page break has the upper part of its rule on the earlier pages.
    const int ruleTop = document.currentPage() != blockPage ? document.marginTop() : blockTop;
    document.setPenColor(colour);
    // For a block begun at y 9000 and ended at y 3000 of the next page, with a top margin of 1418,
    // this stretch runs from 1418 to 3000.
    document.drawLine(blockLeft, ruleTop, blockLeft, document.currentY());
    document.setPenColor(savedPen);
    document.setCurrentX(blockLeft);
    document.print(lineEnd());
}

void LayOutPrintedReport(PageDocument &document, const Questionnaire &questionnaire,
                         const RunState &run, const ReportModel &model, bool withDetails,
                         int resultFilter)
{
    document.setCurrentX(document.marginLeft());
    document.setCurrentY(document.marginTop());
    printTitle(document, QStringLiteral("Rapporto generale"));
    printGeneralPart(document, model);
    printEvaluationPart(document, questionnaire, run);
    if (!withDetails)
        return;

    document.newPage();
    document.setTextAlign(PageDocument::AlignCenter);
    document.setFontBold(true);
    document.setFontSize(14);
    document.print(lineEnd());
    printHeadingBox(document, QStringLiteral("Rapporto dettagliato"));
    document.print(lineEnd() + lineEnd());
    document.setFontBold(false);
    document.setFontSize(10);
    document.setTextAlign(PageDocument::AlignLeft);
    // A filter of 0 means no filtering, and 15 sets the four lowest bits. With 5, which is bits 1
    // and 4, a question of bit 2 gives 2 & 5 = 0 and is skipped.
    const int filter = resultFilter == 0 ? 15 : resultFilter;
    // Positions are those of the run, so the printed numbers keep gaps where questions are left
    // out.
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const QuestionState *state = run.stateAt(p);
        const int index = run.questionAt(p);
        if (!state || !state->Shown || !questionnaire.Questions.contains(index))
            continue;
        if ((AnswerFilterBitOf(questionnaire.Questions[index], run.reportedResultClass(p)) & filter)
            != 0)
            PrintQuestionDetail(document, questionnaire, run, p);
    }
}

// Answers false when a document cannot begin or a print or save fails; a preview that ends without
// a request to print counts as success. The status text is reset on both ways out.
bool PrintGeneralReport(PageDocument &document, const Questionnaire &questionnaire,
                        const RunState &run, const ReportModel &model,
                        const PrintedReportRequest &request, const PrintedReportPreview &preview)
{
    StatusBar &status = AppEngineServices().appStatusBar();
    switch (request.action) {
    case PrintedReportRequest::Preview:
        status.Message(QStringLiteral("Creazione dell'anteprima in corso..."));
        break;
    case PrintedReportRequest::Print:
        status.Message(QStringLiteral("Stampa in corso..."));
        break;
    default:
        status.Message(QStringLiteral("Salvataggio in corso..."));
        break;
    }

    if (request.action == PrintedReportRequest::SaveFile) {
        // A saved document is neither printed nor shown: the same page, without a printer and
        // without the set-up's boxes about printers this machine may not have.
        document.setDevice(QString());
        document.setPaperSize(PageDocument::PaperA4);
        document.setOrientation(0);
        document.setMarginTop(PageMargin);
        document.setMarginBottom(PageMargin);
        document.setMarginLeft(PageMargin);
        document.setMarginRight(PageMargin);
    } else {
        SetupPrinterPage(document);
    }

    int documents = 1;
    // Copies are first asked of the device. If it takes 3, one document goes out with 3 copies; if
    // an error is set, the loop below makes 3 documents of one copy each. The lower bound of 1
    // keeps one document for a count of 0.
    document.setCopies(request.action == PrintedReportRequest::Print ? request.copies : 1);
    if (document.error() != PageDocument::NoError) {
        // The printer makes no copies: the report is made once for each.
        document.setCopies(1);
        documents = std::max(1, request.copies);
    }

    bool delivered = true;
    for (int copy = 0; copy < documents; ++copy) {
        PageFontSpec font;
        font.name = QStringLiteral("Verdana");
        font.size = 10;
        // The time is read for each document, so copies made one by one carry their own creation
        // times.
        document.setHeaderText(PrintedReportHeader(engineClock().now()));
        document.setFooterText(QStringLiteral("|Pagina %d|"));
        document.setFont(font);
        document.setFillStyle(1);
        document.setDocName(QStringLiteral("Quorilo Player - ")
                            + GetQuestionnaireProperty(questionnaire, QStringLiteral("Titolo")));
        ReportRuleTop = 0;
        ReportRuleLeft = 0;
        // A failed start ends the loop, so the remaining copies are not tried.
        if (!document.beginDoc()) {
            setPointer(PointerShape::Normal);
            MsgBox(PrintBeginErrorText(document.error(), document.errorDescription()),
                   MessageButtons::Ok, MessageIcon::Information);
            status.Reset();
            return false;
        }
        LayOutPrintedReport(document, questionnaire, run, model, request.withDetails,
                            request.resultFilter);
        document.endDoc();

        switch (request.action) {
        case PrintedReportRequest::Print:
            // The call stands left of &&, so a copy is still printed after an earlier one failed,
            // and the failure is kept.
            delivered = document.printDoc(request.promptPrinter) && delivered;
            break;
        case PrintedReportRequest::SaveFile:
            // The save replaces an existing file only once the new one is whole, so a failed
            // save leaves the earlier file as it was.
            delivered = document.saveDoc(request.fileName) && delivered;
            break;
        default:
            // The callback answers whether to print from the preview; true leads to printDoc with
            // the printer prompt. An empty callback leaves the result as it was.
            if (preview && preview(document))
                delivered = document.printDoc(true) && delivered;
            break;
        }
    }
    status.Reset();
    return delivered;
}
