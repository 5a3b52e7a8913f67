// A 500-page document of rich-text blocks laid out by the page document and written to a PDF,
// beside Qt's QTextDocument::print of the same texts, read into one document, to a PDF of the
// same page.

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "QtReferencePrint.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int Blocks = 4900; // about 500 A4 pages with 2.5 cm margins

const QString Header
    = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}{\\f1 Times New Roman;}}\\f0\\fs20 ");

// A question-like paragraph: a bold number, a few sentences with italics and an accented word.
QString body(int n)
{
    QString rtf = QStringLiteral("{\\b Domanda %1.} ").arg(n);
    for (int s = 0; s < 5; ++s)
        rtf += QStringLiteral("Questa \\'e8 la frase %1 del blocco, con {\\i parole in corsivo} e "
                              "{\\f1 un altro carattere} per vedere come va a capo. ")
                   .arg(s);
    return rtf + QStringLiteral("\\par ");
}

// Each block as a rich text of its own, as the printing code hands them over.
const std::vector<QString> &blocks()
{
    static const std::vector<QString> all = [] {
        std::vector<QString> list;
        for (int i = 0; i < Blocks; ++i)
            list.push_back(Header + body(i + 1) + u'}');
        return list;
    }();
    return all;
}

// The same paragraphs as one rich text.
const QString &wholeText()
{
    static const QString whole = [] {
        QString text = Header;
        for (int i = 0; i < Blocks; ++i)
            text += body(i + 1);
        return text + u'}';
    }();
    return whole;
}

void BM_PageDocumentToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        PageDocument doc;
        doc.setPaperSize(PageDocument::PaperA4);
        doc.setMarginLeft(1418);
        doc.setMarginTop(1418);
        doc.setMarginRight(1418);
        doc.setMarginBottom(1418);
        doc.setTextRtf(true);
        doc.beginDoc();
        for (const QString &text : blocks())
            doc.printBlock(text);
        doc.endDoc();
        if (!doc.saveDoc(dir.filePath(QStringLiteral("page.pdf"))))
            state.SkipWithError("saveDoc failed");
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}

void BM_QTextDocumentPrintToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        // The same texts through the same reader, into one document.
        pages = PrintWithQtToPdf(wholeText(), dir.filePath(QStringLiteral("qt.pdf")));
    }
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_PageDocumentToPdf)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QTextDocumentPrintToPdf)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
