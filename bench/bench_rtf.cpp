// Reading a 2 MB questionnaire-like text into a QTextDocument with our RTF reader, beside Qt's
// own HTML import of the same content. Also writing it back as RTF.

#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

// Generates the same text twice, as RTF and as HTML, and times how long each form takes to become
// a QTextDocument. One sample is a long text with mixed formatting, built once and shared; the
// other is a table whose row count is the benchmark's argument. The writer benchmark first reads
// the RTF sample into a document, then times only the conversion back. Both forms are extended
// side by side, so a change to one needs its counterpart in the other to keep the comparison fair.
struct Content
{
    QByteArray rtf;
    QString html;
    QImage picture;
};

// Pages of 200 paragraphs with mixed formatting, accented words, a few fields and one picture,
// written both as RTF and as the equivalent HTML, until the RTF reaches 2 MB.
Content makeContent()
{
    Content c;
    c.picture = QImage(120, 80, QImage::Format_RGB32);
    c.picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is encoded below.
        QPainter p(&c.picture);
        p.setPen(Qt::blue);
        // Twenty lines, from (0,0)-(120,80) to (0,76)-(120,4), all crossing at the centre (60,40).
        for (int i = 0; i < 80; i += 4)
            p.drawLine(0, i, 120, 80 - i);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    c.picture.save(&buffer, "PNG");

    c.rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times "
            "New Roman;}{\\f2\\fswiss Verdana;}}{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0"
            "\\blue0;\\red0\\green96\\blue160;}\r\n";
    c.html = QStringLiteral("<html><body>");
    // The goal sizes are in twips, 15 to a pixel at 96 dpi: 1800 by 1200 is the 120 by 80 of the
    // HTML. The picture data is written as hex digits, two per byte.
    c.rtf += "\\pard{\\pict\\pngblip\\picwgoal1800\\pichgoal1200 " + png.toHex() + "}\\par\r\n";
    c.html += QStringLiteral("<p><img src=\"picture.png\" width=\"120\" height=\"80\"></p>");
    int n = 0;
    // The size is tested only between pages, so the text ends up to one page past 2 MB. The number
    // n runs on across pages while line restarts at 0.
    while (c.rtf.size() < 2 * 1024 * 1024) {
        for (int line = 0; line < 200; ++line, ++n) {
            const bool centred = line % 25 == 0;
            // Spacing and indent in twips match the pixels of the HTML: 120 is 8px, 60 is 4px and
            // 360 is 24px.
            c.rtf += centred ? "\\pard\\qc\\sa120 " : "\\pard\\li360\\sa60 ";
            c.html += centred ? QStringLiteral("<p align=\"center\" style=\"margin-bottom:8px\">")
                              : QStringLiteral("<p style=\"margin-left:24px; margin-bottom:4px\">");
            // Font sizes are in half points, so fs20 is the 10pt of the HTML.
            c.rtf += "{\\f2\\fs20\\b Domanda " + QByteArray::number(n) + ".} ";
            c.html += QStringLiteral("<span style=\"font-family:Verdana; font-size:10pt\"><b>"
                                     "Domanda %1.</b></span> ")
                          .arg(n);
            // Accented letters are escaped as code page 1252 bytes, e8 for è and f9 for ù, so the
            // reader's decoding is part of the timing.
            c.rtf += "{\\f0\\fs22 Qual \\'e8 la risposta pi\\'f9 corretta fra quelle "
                     "proposte? }{\\f1\\fs24\\i Scegli con attenzione, }";
            c.html += QStringLiteral("<span style=\"font-family:Arial; font-size:11pt\">Qual è la "
                                     "risposta più corretta fra quelle proposte? </span><span "
                                     "style=\"font-family:'Times New Roman'; font-size:12pt\"><i>"
                                     "Scegli con attenzione, </i></span>");
            // Colour 0 is the empty first entry of the table, so cf2 is 192,0,0 (#c00000) and cf3
            // is 0,96,160 (#0060a0).
            c.rtf += "{\\f0\\fs22\\cf2 perch\\'e9 il tempo \\'e8 limitato} {\\ul e}"
                     " {\\cf3\\b conta}.";
            c.html += QStringLiteral("<span style=\"font-family:Arial; font-size:11pt; "
                                     "color:#c00000\">perché il tempo è limitato</span> <u>e</u> "
                                     "<span style=\"color:#0060a0\"><b>conta</b></span>.");
            if (line % 20 == 7) {
                c.rtf += " {\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}}";
                c.html += QStringLiteral(" <a name=\"CLZ__01__\">__01__</a>");
            }
            c.rtf += "\\par\r\n";
            c.html += QStringLiteral("</p>");
        }
    }
    c.rtf += "}";
    c.html += QStringLiteral("</body></html>");
    return c;
}

// Built on the first call, which the benchmarks make before their timed loop.
const Content &content()
{
    static const Content c = makeContent();
    return c;
}

void BM_RtfReaderIntoDocument(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QTextCursor cursor(&doc);
        RtfReader::read(c.rtf, cursor);
        // Shown beside the time, so that the two imports can be checked for producing a similar
        // amount of text.
        state.counters["chars"] = doc.characterCount();
    }
    state.counters["MB"] = c.rtf.size() / 1048576.0;
}

void BM_QtSetHtml(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state) {
        QTextDocument doc;
        // Registered before setHtml so that the image name resolves to the picture in memory.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")),
                        c.picture);
        doc.setHtml(c.html);
        state.counters["chars"] = doc.characterCount();
    }
    // Counted as UTF-8, because a QString holds two bytes per code unit and would overstate the
    // size.
    state.counters["MB"] = c.html.toUtf8().size() / 1048576.0;
}

void BM_RtfWriter(benchmark::State &state)
{
    const Content &c = content();
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    // Read once outside the loop, so only the writing is timed.
    RtfReader::read(c.rtf, cursor);
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::write(doc).size());
}

// A 4-column table of `rows` rows, each cell a short formatted text, as RTF and as HTML.
Content makeTable(int rows)
{
    Content c;
    c.rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    c.html = QStringLiteral("<html><body><table border=\"1\">");
    for (int r = 0; r < rows; ++r) {
        // Each cellx is the right edge of a cell in twips, giving four columns of 1500. The
        // definition is repeated for every row because trowd starts a new one.
        c.rtf += "\\trowd\\cellx1500\\cellx3000\\cellx4500\\cellx6000\r\n";
        c.html += QStringLiteral("<tr>");
        for (int col = 0; col < 4; ++col) {
            c.rtf += "\\pard\\intbl {\\b Riga " + QByteArray::number(r) + "} cella "
                + QByteArray::number(col) + "\\cell ";
            c.html += QStringLiteral("<td><b>Riga %1</b> cella %2</td>").arg(r).arg(col);
        }
        c.rtf += "\\row\r\n";
        c.html += QStringLiteral("</tr>");
    }
    // The pard resets the paragraph properties, intbl among them, so the last paragraph falls
    // outside the table.
    c.rtf += "\\pard Fine.\\par}";
    c.html += QStringLiteral("</table><p>Fine.</p></body></html>");
    return c;
}

void BM_RtfReaderTable(benchmark::State &state)
{
    const Content c = makeTable(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QTextCursor cursor(&doc);
        RtfReader::read(c.rtf, cursor);
        state.counters["chars"] = doc.characterCount();
    }
}

void BM_QtSetHtmlTable(benchmark::State &state)
{
    const Content c = makeTable(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(c.html);
        state.counters["chars"] = doc.characterCount();
    }
}

} // namespace

// Growing row counts show how the time scales: with linear cost, 10000 rows (40,000 cells) take
// about ten times as long as 1000.
BENCHMARK(BM_RtfReaderTable)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(10000);
BENCHMARK(BM_QtSetHtmlTable)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(10000);
BENCHMARK(BM_RtfReaderIntoDocument)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QtSetHtml)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RtfWriter)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char **argv)
{
    // Set before the application object exists, since its constructor picks the platform plugin;
    // no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
