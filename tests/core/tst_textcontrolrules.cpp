/*
 * Runs three string functions against tables of inputs and literal expectations. A slot ending in
 * _data fills the table, and Qt Test then calls the slot of the same name once per row; that slot
 * fetches the columns by name and compares one result. The slots share no state, so rows can be
 * added or reordered freely. The one expectation computed at run time is the picture path, which
 * depends on the temporary folder of the machine.
 */
#include "core/AppFolders.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

#include <QTest>

// Lets Qt Test carry the enumeration in a QVariant, as addColumn and QFETCH need; it must come
// before the first use of the type as a column.
Q_DECLARE_METATYPE(TextControlFormat)

// The rules of the text controls that need no document: the format a file name selects, the
// extracted copy of a numbered picture, the final paragraph mark.
class TestTextControlRules : public QObject
{
    Q_OBJECT

private slots:
    void formatForPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<TextControlFormat>("format");
        const auto stored = TextControlFormat::Stored;
        QTest::newRow("question text file") << "/tmp/Temp/test0012.qst" << stored;
        QTest::newRow("capitals") << "/tmp/TEST0012.QST" << stored;
        QTest::newRow("empty template") << "Reserved/clear.spl" << stored;
        // The row name is formatted from the ending, which addRow can do and newRow, taking a
        // finished string, cannot.
        for (const char *ending : {"tex", "que", "cmt", "ans", "qop"})
            QTest::addRow("stored .%s", ending)
                << QStringLiteral("a.") + QLatin1String(ending) << stored;
        QTest::newRow("rtf") << "lettera.RtF" << TextControlFormat::Rtf;
        QTest::newRow("doc") << "relazione.doc" << TextControlFormat::WordDocument;
        // The choice rests on the last three characters, not on the text after the dot:
        // "relazione.docx" yields "ocx", which matches nothing, so it is not taken for a Word
        // document.
        QTest::newRow("docx ends in ocx") << "relazione.docx" << TextControlFormat::PlainText;
        QTest::newRow("html ends in tml") << "rapporto.html" << TextControlFormat::PlainText;
        QTest::newRow("htm") << "rapporto.htm" << TextControlFormat::PlainText;
        QTest::newRow("tmp") << "buffer.tmp" << TextControlFormat::PlainText;
        // No dot is required: the three letters alone match. Two letters can match no ending and
        // fall back to plain text.
        QTest::newRow("no ending") << "qst" << stored;
        QTest::newRow("shorter than an ending") << "st" << TextControlFormat::PlainText;
        QTest::newRow("empty") << "" << TextControlFormat::PlainText;
    }
    void formatForPath()
    {
        QFETCH(QString, path);
        QFETCH(TextControlFormat, format);
        QCOMPARE(TextControlFormatForPath(path), format);
    }

    void extractedImagePath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title"); // empty: the image is left alone
        QTest::newRow("windows path") << "C:\\Documenti\\Foto\\0000012345.bmp"
                                      << "0000012345.bmp";
        // The stored folder is dropped and the lowered name is looked for in the temporary folder
        // instead.
        QTest::newRow("capitals: only the name is lowered") << "C:\\Temp\\0000012345.BMP"
                                                            << "0000012345.bmp";
        QTest::newRow("bare name") << "123456.bmp"
                                   << "123456.bmp";
        QTest::newRow("unix path") << "/home/x/1234567890.bmp"
                                   << "1234567890.bmp";
        // The name with its ending needs ten characters, so six digits are the minimum:
        // "12345.bmp" has nine and is refused, "123456.bmp" has ten and passes.
        QTest::newRow("nine characters are too few") << "C:\\12345.bmp"
                                                     << "";
        QTest::newRow("not a number") << "C:\\fotografia.bmp"
                                      << "";
        QTest::newRow("number with a letter") << "C:\\12345a.bmp"
                                              << "";
        QTest::newRow("signed number") << "C:\\-123456.bmp"
                                       << "";
        QTest::newRow("not a bitmap") << "C:\\1234567.png"
                                      << "";
        // Only the part after the last separator counts, here "x".
        QTest::newRow("a folder that looks numbered") << "C:\\123456.bmp\\x"
                                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void extractedImagePath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        const QString path = ExtractedImagePath(stored);
        // A refused name must give an empty path, not the bare temporary folder; the message shows
        // what came back instead.
        if (title.isEmpty())
            QVERIFY2(path.isEmpty(), qPrintable(path));
        else
            QCOMPARE(path, JoinPath(TempFolder(), title));
    }

    void stripTrailingParagraph_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("stripped");
        // The six characters of the mark, blank and brace included, are matched exactly and only
        // at the very end; the closing brace is put back so that the group stays balanced.
        QTest::newRow("final mark") << "{\\rtf1 testo\\par }"
                                    << "{\\rtf1 testo}";
        QTest::newRow("mark alone") << "\\par }"
                                    << "}";
        QTest::newRow("capitals stay") << "{\\rtf1 testo\\PAR }"
                                       << "{\\rtf1 testo\\PAR }";
        QTest::newRow("without the blank") << "{\\rtf1 testo\\par}"
                                           << "{\\rtf1 testo\\par}";
        QTest::newRow("mark not at the end") << "{\\rtf1 a\\par }\n"
                                             << "{\\rtf1 a\\par }\n";
        QTest::newRow("short text") << "par }"
                                    << "par }";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripTrailingParagraph()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, stripped);
        QCOMPARE(StripTrailingParagraph(rtf), stripped);
    }
};

// A core application without a display is enough, because no widget or document is created.
QTEST_GUILESS_MAIN(TestTextControlRules)
#include "tst_textcontrolrules.moc"
