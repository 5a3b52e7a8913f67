/*
 * Lays out a questionnaire and sends it to preview, printer or file. PrintQuestionnaireOn sets up
 * the page, decides how many passes the copies need and runs LayOutQuestionnaireDocument for each
 * pass. That function prints the opening texts, the chosen questions through printQuestionBlock
 * and the closing parts, then ends the document and adds the overlays. PrintRunOutput can gather
 * the pages of several documents into one, which is written after the last has been added. Shown
 * section introductions are tracked in the RunState and page cuts in PageCutY; both are reset at
 * the start of each layout.
 */
#include "PrintJob.h"

#include "AnswerLayout.h"
#include "ClozeBlanks.h"
#include "PageOverlays.h"
#include "PageSetup.h"
#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "PrintStyles.h"
#include "QuestionPrint.h"
#include "TextBlocks.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/TextHelpers.h"
#include "engine/RunSetup.h"
#include "engine/RunState.h"

#include <QObject>

PrintRunOutput::PrintRunOutput()
    : m_collected(std::make_unique<PageDocument>())
{ }

// Defined here, where PageDocument is a complete type, as unique_ptr needs in order to delete it.
PrintRunOutput::~PrintRunOutput() = default;

// Appends the pages of a finished document to the collected one. A document without pages is
// ignored and does not count.
void PrintRunOutput::add(const PageDocument &document)
{
    if (document.pageCount() < 1)
        return;
    PageDocument &c = *m_collected;
    // The first document gives the collection its margins and name and opens it. Later ones start
    // on a new page and keep those margins.
    if (m_documents == 0) {
        c.setMarginLeft(document.marginLeft());
        c.setMarginTop(document.marginTop());
        c.setMarginRight(document.marginRight());
        c.setMarginBottom(document.marginBottom());
        c.setDocName(document.docName());
        c.beginDoc();
    } else {
        c.newPage();
    }
    for (int p = 1; p <= document.pageCount(); ++p) {
        // The first page is already open, from beginDoc or the newPage above. A further newPage
        // for it would leave an empty page before each document.
        if (p > 1)
            c.newPage();
        c.drawPageOf(document, p);
    }
    ++m_documents;
}

int PrintRunOutput::pageCount() const
{
    return m_collected->pageCount();
}

namespace {

void reportPdfFailure(const QString &description)
{
    MsgBox(QStringLiteral("Impossibile convertire in formato PDF.\n") + description,
           MessageButtons::Ok, MessageIcon::Information);
}

// The two codes for an unreachable printer get a text of their own; other codes show the
// document's description. The code ends the message in both cases.
void reportBeginFailure(int code, const QString &description)
{
    QString text;
    if (code == PageDocument::ErrorPrinterNotAccessible
        || code == PageDocument::ErrorPrinterOffline)
        text = QStringLiteral("Impossibile accedere alla stampante. Assicurarsi che la stampante "
                              "sia disponibile e collegata correttamente");
    else
        text = QStringLiteral("Si è verificato un errore prima di iniziare la stampa. ")
            + description;
    MsgBox(text + QStringLiteral(" (") + QString::number(code) + QStringLiteral(")."),
           MessageButtons::Ok, MessageIcon::Information);
}

} // namespace

// To be called after the last add(), since it ends the collected document. With nothing collected
// it answers false without a message; a failed save is reported to the user.
bool PrintRunOutput::writePdf(const QString &path)
{
    if (m_documents == 0)
        return false;
    m_collected->endDoc();
    if (!m_collected->saveDoc(path)) {
        reportPdfFailure(m_collected->errorDescription());
        return false;
    }
    return true;
}

// Takes only the output file and the device name from device; the pages printed are the collected
// ones. Like writePdf, it ends the collected document.
bool PrintRunOutput::writePrintFile(PageDocument &device)
{
    if (m_documents == 0)
        return false;
    m_collected->endDoc();
    m_collected->setOutputFile(device.outputFile());
    m_collected->setDevice(device.device());
    if (!m_collected->printDoc(false)) {
        reportBeginFailure(m_collected->error(), m_collected->errorDescription());
        return false;
    }
    return true;
}

namespace {

struct QuestionBlockResult
{
    bool introPrinted = false;
};

// Prints one question with its section introduction, picture, answers and comment. The body runs
// at most twice: when the question has to stay together and ran over, the first attempt is undone
// and repeated on a new page. targetOrder is shared by the caller across all questions.
void printQuestionBlock(PageDocument &printer, const Questionnaire &questionnaire, RunState &run,
                        int question, int printedNumber, bool solutions, QList<int> &targetOrder,
                        RandomSource &random)
{
    const PrintSettings &settings = questionnaire.PrintSettings;
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    bool moved = false;
    while (true) {
        const int startY = printer.currentY();
        const int savedLeft = printer.marginLeft();
        const int startPage = printer.currentPage();
        // Taken before anything of the question is printed, so that a rollback also removes the
        // introduction and the text before the question.
        const PageDocument::LayoutMark mark = printer.layoutMark();

        bool introPrinted = false;
        const int section = q.SectionIndex;
        if (section > 0) {
            // The flag is compared before and after the call to learn whether this attempt printed
            // the introduction or an earlier question had done so.
            const bool before
                = section < run.SectionIntroShown.size() && run.SectionIntroShown[section];
            PrintTextBlock(printer, questionnaire, run.SectionIntroShown, SectionIntroduction,
                           section);
            introPrinted = !before && section < run.SectionIntroShown.size()
                && run.SectionIntroShown[section];
        }
        PrintTextBlock(printer, questionnaire, run.SectionIntroShown, question, 1);

        int nextLeft = 0;
        int nextTop = 0;
        int pictureBottom = 0;
        int picturePage = 0;
        // The picture call answers where the next part starts. With the picture first, that place
        // is for the question text; otherwise the text comes first and the place is for the
        // answers.
        if (settings.PictureFirst > 0) {
            PrintQuestionPicture(printer, questionnaire, question, nextLeft, nextTop,
                                 pictureBottom);
            // pictureBottom is a y on this page. Noted right after the picture, because the text
            // may run onto the next page.
            picturePage = printer.currentPage();
            printer.setMarginLeft(nextLeft);
            printer.setCurrentY(nextTop);
            PrintQuestionText(printer, questionnaire, question, printedNumber, solutions);
        } else {
            PrintQuestionText(printer, questionnaire, question, printedNumber, solutions);
            PrintQuestionPicture(printer, questionnaire, question, nextLeft, nextTop,
                                 pictureBottom);
            picturePage = printer.currentPage();
            printer.setMarginLeft(nextLeft);
            printer.setCurrentY(nextTop);
        }

        switch (q.QuestionType) {
        case QuestionType::OpenAnswer:
        case QuestionType::ImageAreas:
            PrintCellOrPictureQuestion(printer, questionnaire, question, solutions);
            break;
        case QuestionType::Cloze:
            PrintQuestionAnswers(printer, questionnaire, question, true, solutions, targetOrder,
                                 random);
            break;
        default:
            PrintQuestionAnswers(printer, questionnaire, question, false, solutions, targetOrder,
                                 random);
            break;
        }
        // The picture may have moved the left margin for the text beside it; what follows starts
        // at the original one again.
        printer.setMarginLeft(savedLeft);
        // Below the picture first: the comment starts at the left margin, so one printed while
        // the text still stood beside the picture would lie over it.
        if (printer.currentPage() == picturePage && printer.currentY() < pictureBottom)
            printer.setCurrentY(pictureBottom);
        PrintTextBlock(printer, questionnaire, run.SectionIntroShown, question, 5);

        QList<int> &cuts = PageCutY();
        while (cuts.size() <= printer.currentPage())
            cuts.append(0);

        // Keep together: a question that ran onto the next page goes there whole, once. One
        // that began at the top of its page, or fills more than a page, stays split.
        if (settings.KeepQuestionTogether != 0 && !moved && printer.currentPage() == startPage + 1
            && startY > printer.marginTop()) {
            // Recorded for ApplyPageOverlays, which blanks page startPage from this y down once
            // the document has ended.
            cuts[startPage] = startY;
            printer.rollBackTo(mark);
            printer.newPage();
            printer.setCurrentY(printer.marginTop());
            printer.setCurrentX(printer.marginLeft());
            // The introduction was rolled back with the question, so its flag is cleared and the
            // next attempt prints it again. One printed with an earlier question is still on paper
            // and keeps its flag.
            if (introPrinted && section < run.SectionIntroShown.size())
                run.SectionIntroShown[section] = false;
            // Ends the loop after the second attempt, even if the question runs over again.
            moved = true;
            continue;
        }
        break;
    }
}

} // namespace

// Answers 0 on success or the document's error code when it could not begin. Works on one copy;
// the caller repeats it for more.
int LayOutQuestionnaireDocument(PageDocument &printer, const Questionnaire &questionnaire,
                                RunState &run, QList<qint16> &selection, bool solutions,
                                RandomSource &random, StatusBar &status)
{
    const PrintSettings &settings = questionnaire.PrintSettings;
    // Needs its name: an unnamed temporary would be destroyed at the end of this line instead of
    // lasting for the whole layout.
    const KeptQuestionBlocks keptBlocks;
    // Both resets belong before the first page: a copy laid out earlier has left its cuts and its
    // shown introductions behind.
    ResetPageCutY();
    ResetSectionIntroFlags(questionnaire, run);
    printer.setDocName(QStringLiteral("Quorilo Editor - ")
                       + GetQuestionnaireProperty(questionnaire, QStringLiteral("Titolo")));
    if (!printer.beginDoc())
        return printer.error();
    printer.setCurrentX(printer.marginLeft());
    printer.setCurrentY(printer.marginTop());
    if (settings.PrintTitle != 0)
        PrintQuestionnaireTitle(printer, questionnaire);
    PrintTextBlock(printer, questionnaire, run.SectionIntroShown, QuestionnaireMessageText, 3);
    if (questionnaire.UserDataFields.upper() > 0)
        PrintRespondentDataTable(printer, questionnaire);
    PrintTextBlock(printer, questionnaire, run.SectionIntroShown, QuestionnaireMessageText, 4);

    // A first entry of -1 stands for all questions. The caller's list itself is rewritten, with
    // three questions to 1, 2, 3, so later passes find the full list.
    if (!selection.isEmpty() && selection[0] == -1 && questionnaire.QuestionCount > 0) {
        selection.clear();
        for (int q = 1; q <= questionnaire.QuestionCount; ++q)
            selection.append(qint16(q));
    }
    QList<int> targetOrder;
    if (questionnaire.QuestionCount >= 1) {
        const int count = int(selection.size());
        for (int i = 0; i < count; ++i) {
            // The printed number is the place in the selection, not the question's index: a
            // selection of 4, 2 is numbered 1, 2.
            printQuestionBlock(printer, questionnaire, run, selection[i], i + 1, solutions,
                               targetOrder, random);
            // Whole-number division: three questions report 33, 66 and 100. count cannot be 0
            // inside the loop.
            status.FillPercent(double(((i + 1) * 100) / count));
        }
    }
    PrintTextBlock(printer, questionnaire, run.SectionIntroShown, QuestionnaireMessageText, 5);
    if (settings.PrintEvaluation != 0) {
        printer.setCurrentY(printer.currentY() + 567);
        const auto &ranges = questionnaire.EvaluationRanges;
        for (int s = 0; s <= ranges.upper1(); ++s) {
            // Scales without ranges are left out, so they take no space on the page.
            if (ranges.contains(s, 0) && ranges(s, 0).RangeCount > 0)
                PrintEvaluationTable(printer, questionnaire, s);
        }
    }
    // The document has to end first: the overlays print the page count, which is final only now.
    printer.endDoc();
    ApplyPageOverlays(printer, questionnaire);
    return 0;
}

// Answers false only when a document could not begin, which also stops the remaining copies. A
// failed save or print is told to the user and does not change the result.
bool PrintQuestionnaireOn(PageDocument &target, const Questionnaire &questionnaire, RunState &run,
                          QList<qint16> &selection, const PrintJobRequest &request,
                          RandomSource &random, StatusBar &status)
{
    status.Message(request.preview ? QStringLiteral("Creazione dell'anteprima in corso...")
                                   : QStringLiteral("Stampa in corso..."));
    SetupPrinterPage(target);
    const int copies = std::max(1, request.copies);
    const bool toFile = !request.pdfPath.isEmpty() || !target.outputFile().isEmpty();
    // Three copies on a printer that makes them itself take one pass; three copies into a file
    // take three, each laid out anew and continuing with the same random source.
    int passes = 1;
    if (!request.preview) {
        // A file holds every copy; a printer that makes copies gets one document.
        target.setCopies(toFile ? 1 : copies);
        // An error after setCopies means the printer does not make the copies itself, so they are
        // laid out one by one.
        if (toFile || target.error() != 0) {
            target.setCopies(1);
            passes = copies;
        }
    }

    QMetaObject::Connection mark;
    // Connected before layout, as the pages begin during it. The preview does not get the sign.
    if (request.solutions && request.solutionsMark && !request.preview)
        mark = QObject::connect(&target, &PageDocument::pageBegins, &target,
                                [&target] { PrintSolutionsMarker(target); });
    bool ok = true;
    for (int pass = 1; pass <= passes; ++pass) {
        if (!request.preview && passes > 1)
            status.Message(QStringLiteral("Stampa in corso della copia ") + QString::number(pass)
                           + QStringLiteral("..."));
        const int code = LayOutQuestionnaireDocument(target, questionnaire, run, selection,
                                                     request.solutions, random, status);
        if (code != 0) {
            reportBeginFailure(code, target.errorDescription());
            ok = false;
            break;
        }
        // The preview is the laid-out document itself, so nothing is saved or sent.
        if (request.preview)
            continue;
        // With a collector the pages are only added here; its owner writes the file once all
        // documents are in. Without one the PDF is saved directly.
        if (request.output && toFile) {
            request.output->add(target);
        } else if (!request.pdfPath.isEmpty()) {
            if (!target.saveDoc(request.pdfPath))
                reportPdfFailure(target.errorDescription());
        } else if (!target.printDoc(false)) {
            reportBeginFailure(target.error(), target.errorDescription());
        }
    }
    // Without this, the next job on the same document would print the sign as well. The connection
    // is empty when no sign was asked for.
    if (mark)
        QObject::disconnect(mark);
    ReleasePrintPicture();
    status.Reset();
    return ok;
}
