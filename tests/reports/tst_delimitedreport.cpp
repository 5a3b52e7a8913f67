/*
 * Checks the report written as delimited text: its header and value lines, the choice of separator
 * byte, and how a record joins a file that may already hold others. The line tests compare
 * DelimitedReportOf with literal bytes or read its output back through parse. The file tests put
 * some content into a temporary folder, call WriteDelimitedReport and compare the whole file,
 * taking the expected lines from DelimitedReportOf; they therefore show where a record lands, not
 * whether its text is right.
 */
#include "ReportWriterFixtures.h"

#include "reports/DelimitedReport.h"

#include "core/Questionnaire.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each caption has a part after a Tab that must not reach the header: the expected column names
// are just D1 to D5. The questions are numbered from 1, as the answer rows refer to them.
Questionnaire captionedQuestionnaire()
{
    Questionnaire questionnaire;
    questionnaire.Questions.reset(1, 5);
    for (int i = 1; i <= 5; ++i)
        questionnaire.Questions[i].Caption = QStringLiteral("D%1\tparte nascosta").arg(i);
    return questionnaire;
}

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// an empty array cannot pass by mistake.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Reads delimited records back as a spreadsheet would: quoted fields, a doubled quote inside
// them, records ended by CR LF outside quotes.
QList<QList<QByteArray>> parse(const QByteArray &bytes, char separator)
{
    QList<QList<QByteArray>> records;
    QList<QByteArray> record;
    QByteArray field;
    bool quoted = false;
    // Remembers that the record has opened a quoted field. A line holding only "" then gives one
    // empty field, while a bare line end gives a record with none.
    bool any = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (quoted) {
            // A quote followed by another is one quote of the text, and the second is skipped;
            // this has to be tested before a quote is taken as the end of the field. The bytes
            // "a""b" give a"b.
            if (c == '"' && i + 1 < bytes.size() && bytes.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            record << field;
            // Only the pair ends a record, and the extra step passes over its LF. Within quotes
            // this branch is not reached, so a line break there stays in the field.
            field.clear();
        } else if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            if (any || !record.isEmpty())
                record << field;
            records << record;
            record.clear();
            field.clear();
            any = false;
            ++i;
        } else {
            field += c;
        }
    }
    // A last record without its CR LF is not returned, so the count of records also shows that
    // each line was properly ended.
    return records;
}

} // namespace

// The delimited report: its lines, the header decision and fields that parse back.
class TestDelimitedReport : public QObject
{
    Q_OBJECT

private:
    // Shared by the file tests, each of which uses its own file name; the folder is deleted along
    // with the test object.
    QTemporaryDir m_dir;
    Questionnaire m_questionnaire = captionedQuestionnaire();

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        // A failure here stops the whole run, as the file tests would have nowhere to write.
        QVERIFY(m_dir.isValid());
    }

    // The expected bytes are in the single-byte Windows code page, where à is E0 and ì is EC. Both
    // rows use the same model and differ only in the separator. The empty third answer still takes
    // a field, which keeps the values under their headers.
    void lines_data()
    {
        QTest::addColumn<int>("separator");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("values");
        QTest::newRow("comma")
            << 44
            << QByteArray(
                   "\"Nome file\",\"Nome\",\"Citt\xE0\",\"D1\",\"D2\",\"D3\",\"D4\",\"D5\"\r\n")
            << QByteArray("\"C:\\test\\prova.qrl\",\"Anna  *** Falso\",\"Forl\xEC\",\"RossoVerde\","
                          "\"Bello\",\"\",\"a. casa\",\"prima seconda\"\r\n");
        QTest::newRow("semicolon")
            << 59
            << QByteArray(
                   "\"Nome file\";\"Nome\";\"Citt\xE0\";\"D1\";\"D2\";\"D3\";\"D4\";\"D5\"\r\n")
            << QByteArray("\"C:\\test\\prova.qrl\";\"Anna  *** Falso\";\"Forl\xEC\";\"RossoVerde\";"
                          "\"Bello\";\"\";\"a. casa\";\"prima seconda\"\r\n");
    }

    void lines()
    {
        QFETCH(int, separator);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, values);
        const DelimitedReportLines result
            = DelimitedReportOf(sampleReportModel(), m_questionnaire, true, char(separator));
        QCOMPARE(result.header, header);
        QCOMPARE(result.values, values);
    }

    // A list cell loses its Tabs and closing parentheses; a plain cell keeps its parenthesis.
    void listCellsRunTogether()
    {
        // The first cell has Tabs, so "1) V", "2) F" and "3)" run together as 1 V2 F3. The second
        // has none and keeps both its parentheses.
        ReportModel model;
        model.answers = {answerRow(1, true, ResultClass::Correct, QStringLiteral("q"),
                                   QStringLiteral("1) V\t2) F\t3)"), QString()),
                         answerRow(2, true, ResultClass::Correct, QStringLiteral("q"),
                                   QStringLiteral("(sì)"), QString())};
        const DelimitedReportLines result = DelimitedReportOf(model, m_questionnaire, true, ',');
        QCOMPARE(result.header, QByteArray("\"D1\",\"D2\"\r\n"));
        QCOMPARE(result.values, QByteArray("\"1 V2 F3\",\"(s\xEC)\"\r\n"));
    }

    // The last character of a label is cut, which turns "Nome:" into "Nome" and leaves nothing of
    // "X". The empty name is still written as a quoted field, so the header has as many columns as
    // the values.
    void aOneCharacterLabelGivesAnEmptyName()
    {
        ReportModel model;
        model.infoRows = {dataRow(QStringLiteral("X"), QStringLiteral("1"))};
        const DelimitedReportLines result = DelimitedReportOf(model, m_questionnaire, false, ',');
        QCOMPARE(result.header, QByteArray("\"\"\r\n"));
        QCOMPARE(result.values, QByteArray("\"1\"\r\n"));
    }

    void emptyGridsGiveEmptyLines()
    {
        const DelimitedReportLines result
            = DelimitedReportOf(ReportModel(), m_questionnaire, true, ',');
        QCOMPARE(result.header, QByteArray("\r\n"));
        QCOMPARE(result.values, QByteArray("\r\n"));
    }

    // The header ends after the three columns of the respondent's data, with no D1 to D5.
    void withoutDetailsTheAnswersAreLeftOut()
    {
        const DelimitedReportLines result
            = DelimitedReportOf(sampleReportModel(), m_questionnaire, false, ',');
        QCOMPARE(result.header, QByteArray("\"Nome file\",\"Nome\",\"Citt\xE0\"\r\n"));
    }

    // A respondent's quote, separator or line break can neither end the field nor the record.
    void fieldsParseBack_data()
    {
        QTest::addColumn<int>("separator");
        QTest::newRow("comma") << 44;
        QTest::newRow("semicolon") << 59;
    }

    void fieldsParseBack()
    {
        QFETCH(int, separator);
        ReportModel model;
        // Holds a quote, both separators, a line break and the sequence that would close one field
        // and open the next.
        const QString forged = QStringLiteral("a\"b,c;d\r\n\"e\",\"f");
        model.infoRows = {dataRow(QStringLiteral("Nome:"), forged),
                          dataRow(QStringLiteral("Età:"), QStringLiteral("30"))};
        const DelimitedReportLines result
            = DelimitedReportOf(model, m_questionnaire, false, char(separator));
        const QList<QList<QByteArray>> records
            = parse(result.header + result.values, char(separator));
        // More than two records would mean that the line break in the value had split its line.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0), (QList<QByteArray> {"Nome", "Et\xE0"}));
        // CR and LF each become a blank, hence the two after d; the quotes come back single
        // because they were doubled on writing.
        QCOMPARE(records.at(1), (QList<QByteArray> {"a\"b,c;d  \"e\",\"f", "30"}));
    }

    // The separator must end up as one byte. Nothing, NUL, line ends and the quote fall back to
    // the comma, since they could not divide fields without breaking the format. The euro sign is
    // 0x80 in Windows-1252, and a character outside that code page becomes a question mark.
    void separator_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("byte");
        QTest::newRow("comma") << "," << 44;
        QTest::newRow("semicolon") << ";" << 59;
        QTest::newRow("tab") << "\t" << 9;
        QTest::newRow("euro sign") << "€" << 0x80;
        QTest::newRow("empty") << "" << 44;
        QTest::newRow("nul") << QString(QChar(0)) << 44;
        QTest::newRow("line feed") << "\n" << 44;
        QTest::newRow("carriage return") << "\r" << 44;
        QTest::newRow("double quote") << "\"" << 44;
        QTest::newRow("not in the code page") << "Ω" << int('?');
    }

    void separator()
    {
        QFETCH(QString, separator);
        QFETCH(int, byte);
        // Where char is signed, 0x80 would turn into -128; the step through quint8 keeps it at
        // 128.
        QCOMPARE(int(quint8(DelimitedSeparatorByte(separator))), byte);
    }

    // The header goes into a file that holds no line yet; it is decided under the lock.
    void header_data()
    {
        QTest::addColumn<bool>("lockFile");
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<bool>("header");
        // Without the lock the header is written whatever the file already holds.
        QTest::newRow("unlocked, with content") << false << QByteArray("\"x\"\r\n") << true;
        QTest::newRow("locked, missing") << true << QByteArray("<none>") << true;
        QTest::newRow("locked, empty") << true << QByteArray() << true;
        QTest::newRow("locked, with content") << true << QByteArray("\"x\"\r\n") << false;
        // The torn piece is cut first, which leaves no line in the file, so the header is due
        // again.
        QTest::newRow("locked, only a torn line") << true << QByteArray("\"Nome f") << true;
    }

    void header()
    {
        QFETCH(bool, lockFile);
        QFETCH(QByteArray, before);
        QFETCH(bool, header);
        ScriptedMessages messages;
        const QString path = m_dir.filePath(QStringLiteral("header.txt"));
        // All rows use the same path, so the file of the row before has to go, above all for the
        // row that expects none.
        QFile::remove(path);
        if (before != "<none>")
            writeTestFile(path, before);
        const ReportModel model = sampleReportModel();
        const DelimitedReportLines lines = DelimitedReportOf(model, m_questionnaire, true, ';');
        // The call gets a copy, so path remains a reliable expected value whatever happens to
        // name.
        QString name = path;
        QCOMPARE(
            WriteDelimitedReport(name, true, lockFile, QStringLiteral(";"), model, m_questionnaire),
            path);
        QByteArray kept = before == "<none>" ? QByteArray() : before;
        // Under the lock everything after the last LF is expected to vanish. With no LF at all
        // lastIndexOf gives -1, so the length becomes 0 and nothing is kept.
        if (lockFile)
            kept.truncate(kept.lastIndexOf('\n') + 1);
        QCOMPARE(readAll(path), kept + (header ? lines.header : QByteArray()) + lines.values);
        QCOMPARE(messages->shown.size(), 0);
    }

    // What the next record finds at the end of a shared file: a record a killed writer left is
    // cut; another program's last line, and a record whose every field is whole, stay, closed
    // by a line end.
    void theNextRecordAfterTheFileEnd_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<bool>("header"); // the header line is written
        const DelimitedReportLines lines
            = DelimitedReportOf(sampleReportModel(), m_questionnaire, true, ';');
        const QByteArray first = lines.header + lines.values;
        const QByteArray &values = lines.values;
        QTest::newRow("whole records") << first << first << false;
        QTest::newRow("half a record") << first + values.left(values.size() / 2) << first << false;
        // The search finds the quote that closes the first field; adding 2 keeps that quote and
        // the separator, so the record stops where the second field should open.
        QTest::newRow("a record cut after a separator")
            << first + values.left(values.indexOf("\";\"") + 2) << first << false;
        // The last byte is a quote, yet it belongs to a doubled pair and the field is still open.
        // Looking at the final byte alone would take this record for a whole one.
        QTest::newRow("a record cut inside a doubled quote")
            << first + "\"a \"\"b\"\"" << first << false;
        // Every field is closed, so only the line end is missing and gets added.
        QTest::newRow("a whole record without its line end")
            << first + values.chopped(2) << first + values << false;
        // The CR is already there, and just the LF is added; a full CR LF would leave a stray CR.
        QTest::newRow("a whole record without its LF")
            << first + values.chopped(1) << first + values << false;
        // The report puts every field in quotes, so an unquoted line is not its own and has to
        // survive.
        QTest::newRow("a spreadsheet's last line") << first + "1;2;3" << first + "1;2;3\r\n"
                                                   << false;
        // The open last field looks torn, but the comma shows that the line does not come from
        // this report, which uses the semicolon here.
        QTest::newRow("quoted fields with another separator") << first
                + "\"a\",\"b" << first + "\"a\",\"b\r\n" << false;
        // The first 20 bytes end just after the quote that opens the third field. They are cut,
        // the file is empty again, and the header is written anew.
        QTest::newRow("half the header of a first writer")
            << lines.header.left(20) << QByteArray() << true;
        // The kept line counts as content, so no header follows it.
        QTest::newRow("another program's only line")
            << QByteArray("appunti") << QByteArray("appunti\r\n") << false;
    }

    // The model and the separator must match those used for the rows, or the torn pieces would not
    // be parts of the record written here. The file is written with the lock on, since the end of
    // the file is repaired only then.
    void theNextRecordAfterTheFileEnd()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        QFETCH(bool, header);
        ScriptedMessages messages;
        const QString path = m_dir.filePath(QStringLiteral("torn.txt"));
        writeTestFile(path, before);
        const ReportModel model = sampleReportModel();
        const DelimitedReportLines lines = DelimitedReportOf(model, m_questionnaire, true, ';');
        QString name = path;
        QCOMPARE(
            WriteDelimitedReport(name, true, true, QStringLiteral(";"), model, m_questionnaire),
            path);
        QCOMPARE(readAll(path), kept + (header ? lines.header : QByteArray()) + lines.values);
        // Cutting or closing the last line happens without any message to the user.
        QCOMPARE(messages->shown.size(), 0);
    }
};

// Creates a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestDelimitedReport)
#include "tst_delimitedreport.moc"
