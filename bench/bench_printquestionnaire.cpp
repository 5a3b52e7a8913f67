// A 500-question questionnaire (choice, true/false, open, cloze and matching questions, about a
// kilobyte of rich text each) printed to a PDF as the questionnaire copy, beside Qt's
// QTextDocument::print of the same question texts, read into one document, to a PDF of the same
// page.

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "QtReferencePrint.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "engine/RandomSource.h"
#include "engine/RunState.h"
#include "printing/PrintJob.h"
#include "support/QuestionnaireBuilder.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int Questions = 500;

// Leaves the outer RTF group open: whoever appends text to it must add the closing brace.
const QString Header
    = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}{\\f1 Times New Roman;}}\\f0\\fs20 ");

// About a kilobyte of rich text: a bold lead, sentences with italics, a second font, accents.
QString questionBody(int n)
{
    QString rtf = QStringLiteral("{\\b Quesito %1.} ").arg(n);
    for (int s = 0; s < 7; ++s)
        rtf += QStringLiteral("Questa \\'e8 la frase %1 del testo, con {\\i parole in corsivo} e "
                              "{\\f1 un altro carattere} per vedere come va a capo. ")
                   .arg(s);
    // Ends the paragraph but not the group, so bodies can be joined one after another under a
    // single header.
    return rtf + QStringLiteral("\\par ");
}

struct Fixture
{
    QTemporaryDir dir;
    Questionnaire questionnaire;

    Fixture()
    {
        Questionnaire &q = questionnaire;
        q.QuestionCount = Questions;
        // Questions are numbered from 1 to 500; record 0 stays at its defaults.
        q.Questions.reset(0, Questions);
        for (TextStyle &style : q.PrintSettings.TextStyles) {
            style.Font.Name = QStringLiteral("Verdana");
            style.Font.Size = 10;
            style.FrameSettings.Value1 = 0xFFFFFF;
        }
        // Must follow the loop, which sets Value1 in every style and would overwrite the first
        // value given here.
        q.PrintSettings.TextStyles[5].FrameSettings = {0xF0F0F0, 1, 0, 0, 0};
        q.PrintSettings.BlockFrameStyle = 1;
        static const QuestionType types[]
            = {QuestionType::MultipleChoice, QuestionType::TrueFalse, QuestionType::OpenAnswer,
               QuestionType::Cloze, QuestionType::Matching};
        for (int i = 1; i <= Questions; ++i) {
            QuestionRecord &question = q.Questions[i];
            // Question 1 is multiple choice, question 5 matching, question 6 multiple choice
            // again: 100 of each type in all.
            question.QuestionType = types[(i - 1) % 5];
            // The default three answers serve the multiple choice, true/false and matching
            // questions; the other two types replace them in the switch.
            QStringList answers
                = {QStringLiteral("Prima risposta"), QStringLiteral("Seconda risposta"),
                   QStringLiteral("Terza risposta")};
            QString text = Header + questionBody(i);
            switch (question.QuestionType) {
            case QuestionType::MultipleChoice:
                question.AnswerKey = QStringLiteral("100");
                break;
            case QuestionType::TrueFalse:
                question.AnswerKey = QStringLiteral("121");
                question.ChoiceLabels
                    = {QString(), QStringLiteral("Vero"), QString(), QStringLiteral("Falso")};
                break;
            case QuestionType::OpenAnswer:
                answers = {QStringLiteral("Roma")};
                question.AnswerLines = 2;
                question.ValidateInput = 1;
                question.InputLimits = {0, 20, 0};
                break;
            case QuestionType::Cloze:
                // Two answers for the two gaps __01__ and __02__ appended to the text below. The
                // mask has one character for each gap and the key two.
                answers = {QStringLiteral("uno\ndue"), QStringLiteral("scritta")};
                question.ClozeChoiceMask = QStringLiteral("10");
                question.AnswerKey = QStringLiteral("0100");
                text += QStringLiteral("Il primo __01__ e il secondo __02__.\\par ");
                break;
            case QuestionType::Matching:
                question.TypeData = QStringLiteral("Parigi\tRoma\tMadrid");
                // Two digits for each of the three answers: 02, 01 and 03.
                question.AnswerKey = QStringLiteral("020103");
                break;
            default:
                break;
            }
            // Taken after the switch, when the list is final: 1 for an open question, 2 for a
            // cloze, 3 for the others.
            question.AnswerCount = qint16(answers.size());
            // The block is a run of stored documents in fixed order: the question text, its
            // answers, then six empty ones, so a multiple choice question has ten. The brace
            // closing the RTF group is added only here, after the cloze case has appended its
            // gaps. Latin-1 loses nothing, as the accented letters are written as RTF escapes.
            QByteArray block = QuestionnaireBuilder::storedDocument((text + u'}').toLatin1());
            for (const QString &answer : answers)
                block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(answer));
            for (int j = 0; j < 6; ++j)
                block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf({}));
            // The record names its own file in the fixture's folder, so no archive or data file
            // has to be loaded before printing. The files last as long as the fixture does.
            question.TextFile = dir.filePath(QStringLiteral("q%1.que").arg(i));
            QFile file(question.TextFile);
            if (file.open(QIODevice::WriteOnly))
                file.write(block);
        }
    }
};

// Built at the first call. Both benchmarks call it ahead of their timed loop, so writing the 500
// question files is not measured.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_PrintQuestionnaireToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    int pages = 0;
    for (auto _ : state) {
        // The document, run state, status bar and selection are made anew in each iteration, so
        // that nothing carries over from one print to the next; making them is part of the
        // measured time.
        PageDocument target;
        RunState run;
        StatusBar status;
        QList<qint16> selection = {-1};
        PrintJobRequest request;
        request.pdfPath = f.dir.filePath(QStringLiteral("questionnaire.pdf"));
        if (!PrintQuestionnaireOn(target, f.questionnaire, run, selection, request, randomSource(),
                                  status))
            state.SkipWithError("print failed");
        // Overwritten each time: the counter shows the page count of the last iteration.
        pages = target.pageCount();
    }
    state.counters["pages"] = pages;
    // For comparing what is printed before and after a change: the last PDF is kept there.
    const QString keep = qEnvironmentVariable("QUORILO_BENCH_PDF");
    if (!keep.isEmpty()) {
        // QFile::copy refuses to replace an existing file, so the PDF kept from an earlier run has
        // to go first. With three repetitions, the one left is from the last.
        QFile::remove(keep);
        QFile::copy(f.dir.filePath(QStringLiteral("questionnaire.pdf")), keep);
    }
}

void BM_QTextDocumentPrintToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    // Joined outside the timed loop: one header, 500 bodies, one closing brace. Only the question
    // bodies are in it, without the answers and the cloze gaps that the questionnaire print also
    // has.
    QString whole = Header;
    for (int i = 1; i <= Questions; ++i)
        whole += questionBody(i);
    whole += u'}';
    int pages = 0;
    for (auto _ : state) {
        // The time includes reading the RTF into the document as well as laying it out and writing
        // the PDF.
        pages = PrintWithQtToPdf(whole, f.dir.filePath(QStringLiteral("qt.pdf")));
    }
    state.counters["pages"] = pages;
}

} // namespace

// Each repetition calls the function again, while the fixture is kept; the library then reports
// the mean, median and deviation too.
BENCHMARK(BM_PrintQuestionnaireToPdf)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QTextDocumentPrintToPdf)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first; it lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    EnsureTempFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
