/*
 * Exercises the shared HTML report and its per-respondent detail pages, from single escaped
 * strings up to whole updates with locks, dialogs and failing writes. Most update cases make a
 * fresh folder, load a fixture into it, call UpdateSharedHtmlReport and then read back the files,
 * the returned page name and the scripted messages. goldenFirstReport serves both as the expected
 * first report and as the starting file that other cases write, edit or damage. Clock, message and
 * dialog objects act by scope, so they are set up before the update that depends on them. Settings
 * and folder permissions that a case changes are put back right after the call, ahead of the
 * checks on its outcome.
 */
#include "HtmlReportFixtures.h"
#include "ReportWriterFixtures.h"

#include "reports/HtmlDetailPage.h"
#include "reports/SharedHtmlReport.h"

#include "Platform/LockFiles.h"
#include "core/AppFolders.h"
#include "core/PlayerSettings.h"
#include "engine/RunFakes.h"

#include "support/LockFixtures.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// A file that cannot be opened reads as "<missing>", not as empty bytes, so a comparison with an
// expected empty file still fails when the file is absent.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each line, the last included, gets its own CRLF: {"a", "b"} becomes "a\r\nb\r\n". That lets the
// blocks below be joined without separators.
QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

// The head lines that the report and the detail page share. They follow the title and run to the
// end of the head, so both expected texts add them straight after their own title line.
const QByteArray meta = crlf({
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
    "<meta name=\"GENERATOR\" content=\"Quorilo Player 2000 3.50.0 https://www.quorilo.example/\">",
    "<meta name=\"CREATOR\" content=\"Quorilo Player 2000 3.50.0 https://www.quorilo.example/\">",
    "<meta name=\"KEYWORDS\" content=\"quorilo quoril test quiz questionari sondaggi questionario "
    "sondaggio valutazione valutazioni rapporto rapporti\">",
    "<meta name=\"DESCRIPTION\" content=\"Rapporto generato da Quorilo, www.quorilo.example\">",
    "<style type=\"text/css\">",
    "\tA:link {color: blue; text-decoration: none}",
    "\tA:visited {color: blue; text-decoration: none}",
    "\tA:active {color: blue; text-decoration: none}",
    "\tA:hover {color: red; text-decoration: underline}",
    "</style>",
    "</head>",
});

// Ends at </html> with no line break. The expected report adds a CRLF after it while the expected
// detail page does not, so the difference stays visible where each text is put together.
const QByteArray footer
    = "<p align=\"center\"><small><small><small><font face=\"Verdana\">Rapporto generato da <a "
      "href=\"https://www.quorilo.example/go.asp?AAAAA\">Quorilo 2000</a>.</font></small></small>"
      "</small></p>\r\n</body>\r\n</html>";

// The report a first respondent creates at 02/03/2026 09:00:00, as it must stand byte by byte.
QByteArray goldenFirstReport(int fields)
{
    // Other cases edit this text by replacing "00001" and the questionnaire ID wherever they
    // occur. Adding either string elsewhere in the report would make those replacements change
    // more than the marker.
    QByteArray report
        = crlf({"<html>", "", "<!--QopUsers=00001-->", "<!--QopQuestionnaireID=ABCDEF123456-->", "",
                "<head>", "<title>Questionario di prova</title>"});
    // The texts from here on are ISO-8859-1 bytes, as the charset in the head declares: "\xe9" is
    // one byte, not the two that UTF-8 would need.
    report += meta;
    report += crlf({
        "",
        "<body bgcolor=\"#FFFFFF\" text=\"#000000\">",
        "",
        "<p align=\"center\"><font face=\"Verdana\"><big><strong>File di rapporto</strong></big>"
        "</font></p>",
        "<p><small><font face=\"Verdana\">Titolo questionario: Questionario di prova<br>",
        "Argomento: Perch\xe9 \xe8 cos\xec<br>",
        "Autore: Autrice &lt;prova&gt;</font></small></p>",
        "<p><small><font face=\"Verdana\">Rapporto creato il: 02/03/2026, 09:00:00<br>",
        "Ultimo aggiornamento: 02/03/2026, 09:00:00</font></small></p>",
        "<table border=\"0\" width=\"100%\" cellpadding=\"0\">",
        "<tr>",
        "<td width=\"5\" bgcolor=\"#000080\" align=\"center\"><font face=\"Verdana\"></font></td>",
    });
    // Just two layouts exist here, three user fields or none. With another count the text would
    // have no field columns at all, so new data rows need a branch of their own.
    if (fields == 3) {
        for (const QByteArray &name :
             {QByteArray("Nome"), QByteArray("Citt\xe0"), QByteArray("Classe:")})
            report += "<td width=\"23\" bgcolor=\"#000080\" align=\"center\"><small><font "
                      "color=\"#FFFFFF\" face=\"Verdana\"><strong>"
                + name + "</strong></font></small></td>\r\n";
    }
    // Column widths add up to 100 percent, and the last column takes what is left. With three
    // fields that is 5 + 3 * 23 + 26; without fields it is 5 + 95.
    const QByteArray last = fields == 3 ? "26" : "95";
    report += "<td width=\"" + last
        + "\" bgcolor=\"#000080\" align=\"center\"><small><font color=\"#FFFFFF\" "
          "face=\"Verdana\"><strong>Dettagli</strong></font></small></td>\r\n";
    // Row 1 has the colour of the odd rows, #E6E6FF. Even rows use #F4F4FF, which the cases that
    // add a row check.
    report += "</tr>\r\n<tr>\r\n<td width=\"5\" bgcolor=\"#E6E6FF\" align=\"center\"><small>"
              "<small><font face=\"Verdana\">1</font></small></small></td>\r\n";
    if (fields == 3) {
        for (const QByteArray &value :
             {QByteArray("Anna"), QByteArray("valore 2"), QByteArray("valore 3")})
            report += "<td width=\"23\" bgcolor=\"#E6E6FF\"><small><small><font face=\"Verdana\">"
                + value + "</font></small></small></td>\r\n";
    }
    report += "<td width=\"" + last
        + "\" bgcolor=\"#E6E6FF\" align=\"center\"><small><small><font face=\"Verdana\"><a "
          "href=\"rep0000.htm\">Dettagli...</a></font></small></small></td>\r\n";
    // The footer follows the table's end on the same line, so "</table>" is directly followed by
    // "<p".
    report += "</tr>\r\n</table>" + footer + "\r\n";
    return report;
}

// The name the next page of the report at path gets.
QString firstFreeDetailName(const QString &path)
{
    // Joins the two steps an update needs, finding the number and forming the name. Nothing is
    // created, so asking twice gives the same answer while the folder does not change.
    return DetailFileName(path, FirstFreeDetailNumber(path));
}

// The process's umask, read without changing it.
mode_t currentUmask()
{
    // The umask() call can answer the old mask only by setting a new one, so the value is taken
    // from the process's status in /proc instead.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // Skips the six characters of "Umask:" and reads the rest as octal: "0022" gives 18,
            // which is 022.
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    // qFatal ends the process, so no made-up mask can reach the mode comparison.
    qFatal("cannot read the umask");
}

// Looks at the entry itself and not at what a link points to. The mask keeps the permission bits
// with set-user-ID, set-group-ID and sticky; -1 for a missing entry equals no real mode.
int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// Lowers the limit on the size of the files this process writes until it goes out of scope.
class FileSizeLimit
{
public:
    // Saves the old limits first and lowers the soft one only. The hard limit stays, which is what
    // allows an unprivileged process to raise the soft limit again afterwards.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        // A write past the limit reports EFBIG only where SIGXFSZ is ignored or handled; the
        // signal's default action ends the process.
        m_set = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Restores what the constructor saved, also when lowering failed, in which case the limits are
    // set to the values they already have.
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    // A copy would put the old limit back when it is destroyed, while the first object is still
    // meant to hold it down.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    // Tests check this before they rely on a write failing; otherwise a limit that was refused
    // would look like a write that wrongly succeeded.
    bool set() const { return m_set; }

private:
    struct rlimit m_saved = {};
    bool m_set = false;
};

// A pinned wall clock the test moves.
struct Clock
{
    EngineClockScope scope;
    // The pinned time is the one goldenFirstReport carries as creation and update date, so the two
    // must be changed together.
    Clock() { scope->wallClock = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)); }
};

// Looks for leftovers by the end of the name: "rep.~tm" and any ".tmp" file count, while
// "rep.~tm1", the name a set-aside lock gets, does not. Hidden files are listed too.
bool lockOrTemporaryLeft(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String("~tm")) || name.endsWith(QLatin1String(".tmp")))
            return true;
    }
    return false;
}

// Runs xmllint's HTML parser on a file and answers what it wrote on its error output (its exit
// code is 0 even when it finds errors).
QString xmllintErrors(const QString &path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    // Waits up to 20 seconds. The answer is also false when the program did not start, and the
    // text returned then is not empty, so a caller that expects no errors fails instead of
    // passing.
    if (!lint.waitForFinished(20000))
        return QStringLiteral("xmllint did not finish");
    return QString::fromLocal8Bit(lint.readAllStandardError());
}

} // namespace

// The shared HTML report and the detail pages, written in a folder of the test's own.
class TestSharedHtmlReport : public QObject
{
    Q_OBJECT

private:
    // Numbers the folders under m_root, so no test function or data row sees the files of another.
    int m_folders = 0;
    std::unique_ptr<QTemporaryDir> m_root;

    // The counter is raised before it is used, so the first folder is named "1". Every call makes
    // a new folder; a test that needs the same one twice must keep the returned path.
    QString freshFolder()
    {
        const QString folder = m_root->filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    // m_root must exist before freshFolder is first called.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
    }

    void firstRespondentCreatesTheReport_data()
    {
        // The values are limited to the two layouts goldenFirstReport can produce.
        QTest::addColumn<int>("fields");
        QTest::newRow("no user data") << 0;
        QTest::newRow("three fields") << 3;
    }
    void firstRespondentCreatesTheReport()
    {
        QFETCH(int, fields);
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, fields));
        // Not const, because the update takes the path by reference and may change it to a name
        // chosen in a dialog. The check below shows that it stays as it was when nothing is asked.
        QString path = folder + QStringLiteral("/rep.htm");
        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        QCOMPARE(detail, folder + QStringLiteral("/rep0000.htm"));
        QCOMPARE(path, folder + QStringLiteral("/rep.htm"));
        QCOMPARE(readAll(path), goldenFirstReport(fields));
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(!lockOrTemporaryLeft(folder));
        // The page carries its creation time, so this comparison holds only while the pinned clock
        // has not moved since the update.
        QCOMPARE(readAll(detail), HtmlDetailPage(fixture.source(), clock.scope->wallClock));
        QVERIFY(checkHtmlReport(readAll(path), fields).error.isEmpty());
    }

    void secondRespondentAddsARow()
    {
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 3));
        QString path = folder + QStringLiteral("/rep.htm");
        QVERIFY(!UpdateSharedHtmlReport(path, fixture.source()).isEmpty());
        // 3723000 milliseconds are 1 hour, 2 minutes and 3 seconds, so the second update falls at
        // 10:02:03. The creation time must stay at 09:00:00.
        clock.scope->advance(3723000);
        // User values count from 1, so this is the first field, which the golden report shows as
        // "Anna". In the checked rows below, index 1 is the second row and first() its first
        // field.
        fixture.values[1] = QStringLiteral("Bruno");
        QCOMPARE(UpdateSharedHtmlReport(path, fixture.source()),
                 folder + QStringLiteral("/rep0001.htm"));
        const QByteArray report = readAll(path);
        QVERIFY(report.contains("<!--QopUsers=00002-->\r\n"));
        QVERIFY(report.contains("Rapporto creato il: 02/03/2026, 09:00:00<br>\r\n"
                                "Ultimo aggiornamento: 02/03/2026, 10:02:03</font>"));
        const HtmlReportCheck check = checkHtmlReport(report, 3);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QCOMPARE(check.values.size(), 2);
        QCOMPARE(check.values.at(1).first(), QStringLiteral("Bruno"));
        QCOMPARE(check.links,
                 QStringList({QStringLiteral("rep0000.htm"), QStringLiteral("rep0001.htm")}));
        QVERIFY(report.contains("<td width=\"5\" bgcolor=\"#F4F4FF\" align=\"center\"><small>"
                                "<small><font face=\"Verdana\">2</font>"));
        // Everything but the count, the date and the new row is as the first update left it.
        QByteArray first = goldenFirstReport(3);
        QByteArray again = report;
        // Undoes the count and the date, then cuts the new row from its "<tr>" up to "</table>".
        // What is left must equal the first report, which shows that the update changed no other
        // byte.
        again.replace("00002", "00001").replace("10:02:03", "09:00:00");
        const qsizetype rowStart = again.indexOf("<tr>\r\n<td width=\"5\" bgcolor=\"#F4F4FF\"");
        again.remove(rowStart, again.indexOf("</table>") - rowStart);
        QCOMPARE(again, first);
    }

    void aQuestionnaireWithoutACodeFindsItsReport()
    {
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        // With the code cleared, the second update must still recognise the first one's report as
        // its own. Two rows and no message show that it was not treated as another questionnaire's
        // file.
        fixture.questionnaire.CompilationCode.clear();
        QString path = folder + QStringLiteral("/rep.htm");
        QVERIFY(!UpdateSharedHtmlReport(path, fixture.source()).isEmpty());
        QVERIFY(!UpdateSharedHtmlReport(path, fixture.source()).isEmpty());
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(checkHtmlReport(readAll(path), 0).values.size(), 2);
    }

    void textsAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("html");
        QTest::newRow("markup") << QStringLiteral("<b>x</b> & \"y\"")
                                << QByteArray("&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;");
        // U+00E9 fits ISO-8859-1 and is written as its single byte; a character outside that set
        // needs a numeric reference, as in the next rows.
        QTest::newRow("latin-1 in one byte") << QStringLiteral("é") << QByteArray("\xe9");
        QTest::newRow("euro by code") << QStringLiteral("5 €") << QByteArray("5 &#8364;");
        // U+1F600 is two UTF-16 units in a QString. They must give one reference, 128512, and not
        // one for each surrogate.
        QTest::newRow("beyond the BMP")
            << QStringLiteral("a\U0001F600") << QByteArray("a&#128512;");
        // The character 0x01 marks a field in a text and comes out as five underscores, unlike the
        // other control characters.
        QTest::newRow("field mark") << QStringLiteral("Il \x01 è") << QByteArray("Il _____ \xe8");
        // 0x02 and 0x1b become one blank each, while tab, carriage return and line feed pass
        // through unchanged.
        QTest::newRow("other controls")
            << QStringLiteral("a\x02\x1b\tb\r\nc") << QByteArray("a  \tb\r\nc");
    }
    void textsAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, html);
        QCOMPARE(HtmlText(text), html);
    }

    void linksNameTheBareFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("plain") << QStringLiteral("rep0000.htm") << QByteArray("rep0000.htm");
        // A blank stays a blank. The ampersand is escaped as HTML and not as a percent code, since
        // the target stands inside an attribute.
        QTest::newRow("blank and amp")
            << QStringLiteral("a b&c0000.htm") << QByteArray("a b&amp;c0000.htm");
        // Left as they are, "#" would start a fragment and "?" a query, and the browser would look
        // for a file named "n". They become %23 and %3F.
        QTest::newRow("fragment and query")
            << QStringLiteral("n#1?0000.htm") << QByteArray("n%231%3F0000.htm");
        // Names are percent-encoded from UTF-8, though the page itself is ISO-8859-1: "à" gives
        // %C3%A0, and the 0000 after it is the page number.
        QTest::newRow("utf-8 name")
            << QStringLiteral("città0000.htm") << QByteArray("citt%C3%A00000.htm");
    }
    void linksNameTheBareFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, target);
        QCOMPARE(HtmlLinkTarget(name), target);
    }

    void questionnaireTextsStayTextInTheReport()
    {
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 1));
        // Gives the title the same words that introduce the update date, and a fake count marker.
        // The second update has to find the real places in spite of them.
        fixture.questionnaire.QuestionnaireHeader.Properties[1].Value = QStringLiteral(
            "Ultimo aggiornamento: 01/01/2000, 00:00:00 & <!--QopUsers=99999--> €");
        // Escaping turns the value's "</table>" into "&lt;/table&gt;", so the search for the
        // table's end cannot stop inside a cell.
        fixture.values[1] = QStringLiteral("<b>x</b> & \"y\" </table>");
        QString path = folder + QStringLiteral("/rep.htm");
        QVERIFY(!UpdateSharedHtmlReport(path, fixture.source()).isEmpty());
        // One second later, so the real update line must read 09:00:01 while the date inside the
        // title keeps its year 2000.
        clock.scope->advance(1000);
        QVERIFY(!UpdateSharedHtmlReport(path, fixture.source()).isEmpty());
        const QByteArray report = readAll(path);
        QVERIFY(report.contains("<title>Ultimo aggiornamento: 01/01/2000, 00:00:00 &amp; "
                                "&lt;!--QopUsers=99999--&gt; &#8364;</title>"));
        QVERIFY(report.contains("Ultimo aggiornamento: 02/03/2026, 09:00:01</font>"));
        // The returned values are still escaped, as the comparison below shows; the check does not
        // turn the references back into characters.
        const HtmlReportCheck check = checkHtmlReport(report, 1);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QCOMPARE(check.values.size(), 2);
        QCOMPARE(check.values.at(1).first(),
                 QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot; &lt;/table&gt;"));
    }

    void aLargeCountKeepsCounting_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("colour");
        QTest::newRow("five digits")
            << QByteArray("00041") << QByteArray("00042") << QByteArray("#F4F4FF");
        // 32767 is the largest signed 16-bit number. A narrower counter would turn negative at
        // this step.
        QTest::newRow("beyond 16 bits")
            << QByteArray("32767") << QByteArray("32768") << QByteArray("#F4F4FF");
        QTest::newRow("the last five-digit")
            << QByteArray("99998") << QByteArray("99999") << QByteArray("#E6E6FF");
        // Five digits are a minimum width and not a limit: the marker grows by one digit and the
        // text after it moves along.
        QTest::newRow("six digits")
            << QByteArray("99999") << QByteArray("100000") << QByteArray("#F4F4FF");
        // An unreadable count is taken as zero, so the row being added becomes number 1.
        QTest::newRow("not a number")
            << QByteArray("abc") << QByteArray("00001") << QByteArray("#E6E6FF");
        // A count too large for 32 bits ends at 2147483647 and does not wrap round to a negative
        // number. That value is odd, hence the odd row colour.
        QTest::newRow("the 32-bit end")
            << QByteArray("99999999999") << QByteArray("2147483647") << QByteArray("#E6E6FF");
    }
    void aLargeCountKeepsCounting()
    {
        QFETCH(QByteArray, count);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, colour);
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QByteArray report = goldenFirstReport(0).replace("00001", count);
        // Works on the bytes in memory, with no file or lock involved, so the page path need not
        // exist. None means that no marker was missing.
        QCOMPARE(InsertHtmlUserRow(report, fixture.source(), QStringLiteral("/x/y0001.htm"),
                                   QDateTime(QDate(2026, 3, 2), QTime(9, 1, 0))),
                 HtmlReportMarker::None);
        QVERIFY(report.contains("<!--QopUsers=" + next + "-->\r\n"));
        // The marker pads the count with zeros but the row shows the plain number: "00042" in the
        // comment, 42 in the cell.
        QVERIFY(report.contains("bgcolor=\"" + colour
                                + "\" align=\"center\"><small><small><font "
                                  "face=\"Verdana\">"
                                + QByteArray::number(next.toLongLong()) + "</font>"));
    }

    void aReportEditedByHandIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("cut");
        QTest::addColumn<QString>("tag");
        QTest::newRow("count") << QByteArray("<!--QopUsers=") << QStringLiteral("<!--QopUsers=");
        // Here the opening tag is still present and only the digits with the closing "-->" are
        // gone. The message names the opening tag all the same.
        QTest::newRow("count's end") << QByteArray("00001-->") << QStringLiteral("<!--QopUsers=");
        QTest::newRow("update date")
            << QByteArray("Ultimo aggiornamento: ") << QStringLiteral("Ultimo aggiornamento:");
        QTest::newRow("table end") << QByteArray("</table>") << QStringLiteral("</table>");
    }
    void aReportEditedByHandIsLeftAlone()
    {
        QFETCH(QByteArray, cut);
        QFETCH(QString, tag);
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QString path = folder + QStringLiteral("/rep.htm");
        // Removes one marker from an otherwise complete report, so the message can only come from
        // that marker.
        const QByteArray edited = QByteArray(goldenFirstReport(0)).replace(cut, "");
        writeTestFile(path, edited);
        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        // The respondent's own page is still written and its name returned, though no row links to
        // it. The report keeps its bytes, and the one message names the missing tag.
        QCOMPARE(detail, folder + QStringLiteral("/rep0000.htm"));
        QCOMPARE(readAll(detail).left(6), QByteArray("<html>"));
        QCOMPARE(readAll(path), edited);
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Si è verificato un errore interno durante la "
                                             "creazione del rapporto HTML. Tag %1 non trovato, il "
                                             "file potrebbe essere stato modificato manualmente.")
                                  .arg(tag)});
        QVERIFY(!lockOrTemporaryLeft(folder));
    }

    void anotherQuestionnairesReportIsKept_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("tagMessage");
        QTest::newRow("another ID")
            << QByteArray("ABCDEF123456") << QByteArray("ZZZZZZ999999") << false;
        // The IDs are compared with case: the same letters in lower case belong to another
        // questionnaire.
        QTest::newRow("case differs")
            << QByteArray("ABCDEF123456") << QByteArray("abcdef123456") << false;
        // A report without an ID is refused like one with a different ID, but the message about
        // the missing tag comes first.
        QTest::newRow("no ID") << QByteArray("<!--QopQuestionnaireID=") << QByteArray() << true;
    }
    void anotherQuestionnairesReportIsKept()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, tagMessage);
        Clock clock;
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QString path = folder + QStringLiteral("/rep.htm");
        const QByteArray other = QByteArray(goldenFirstReport(0)).replace(from, to);
        writeTestFile(path, other);
        const QString chosen = folder + QStringLiteral("/mio.htm");
        // The name picked in the dialog belongs to an existing file that is not a report. It is
        // replaced by a new report with no further message, as the expected list shows.
        writeTestFile(chosen, "vecchio");
        dialogs->fileAnswers.enqueue({true, {QString()}, 1}); // an empty name asks again
        dialogs->fileAnswers.enqueue({true, {chosen}, 1});
        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        // The caller learns the chosen name through its own path variable, and the detail page
        // follows that name: mio.htm gives mio0000.htm.
        QCOMPARE(path, chosen);
        QCOMPARE(detail, folder + QStringLiteral("/mio0000.htm"));
        QCOMPARE(readAll(folder + QStringLiteral("/rep.htm")), other);
        // No page may be created beside the refused report, since nothing would ever link to it.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/rep0000.htm")));
        QVERIFY(checkHtmlReport(readAll(chosen), 0).error.isEmpty());
        QStringList expected;
        if (tagMessage)
            expected << HtmlMarkerMissingText(HtmlReportMarker::QuestionnaireId);
        expected << QStringLiteral("Il file %1 è già esistente (è il rapporto di un altro "
                                   "questionario, in quanto gli ID sono differenti).\r\n\r\n"
                                   "Premi Ok per scegliere un altro nome.")
                        .arg(folder + QStringLiteral("/rep.htm"));
        QCOMPARE(messages->texts(), expected);
        QVERIFY(!lockOrTemporaryLeft(folder));
    }

    void aReportThatCannotBeWrittenLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only folder") << QStringLiteral("folder");
        QTest::newRow("implausibly large report") << QStringLiteral("large");
    }
    void aReportThatCannotBeWrittenLeavesNothing()
    {
        QFETCH(QString, kind);
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QString path = folder + QStringLiteral("/rep.htm");
        const QByteArray before = goldenFirstReport(0);
        writeTestFile(path, before);
        if (kind == QLatin1String("large")) {
            // A sparse file: it reads as its first bytes and zeros.
            QVERIFY(::truncate(QFile::encodeName(path).constData(), MaxHtmlReportBytes + 1) == 0);
        } else {
            QVERIFY(setUnwritable(folder, true));
        }
        // Retry followed by Cancel makes two attempts, hence the same text twice in the messages.
        // After the cancel the update returns an empty name.
        messages->answers.enqueue(MessageAnswer::Retry);
        messages->answers.enqueue(MessageAnswer::Cancel);
        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        // Write permission comes back before the checks, because a failed check leaves the
        // function at once and the temporary folder could then not be deleted.
        if (kind != QLatin1String("large"))
            QVERIFY(setUnwritable(folder, false));
        QCOMPARE(detail, QString());
        const QString description = kind == QLatin1String("large")
            ? QStringLiteral("Il file ha raggiunto la dimensione massima consentita")
            : QStringLiteral("Autorizzazione negata");
        const QString text = QStringLiteral("Si è verificato un errore durante il salvataggio "
                                            "del rapporto. %1.")
                                 .arg(description);
        QCOMPARE(messages->texts(), QStringList({text, text}));
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        // Only the first bytes are read; reading the whole file would load the entire oversized
        // report into memory. The size check covers the rest.
        QCOMPARE(report.read(before.size()), before);
        QCOMPARE(report.size(),
                 kind == QLatin1String("large") ? MaxHtmlReportBytes + 1 : qint64(before.size()));
        // The folder holds just the fixture's own file and the report, so the detail page, the
        // lock and any temporary file have been removed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("fixture.qop"), QStringLiteral("rep.htm")}));
    }

    void takenPageNamesAreSkipped()
    {
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QString path = folder + QStringLiteral("/rep.htm");
        writeTestFile(path, goldenFirstReport(0));
        // A folder and a dangling link take names too: the page goes to the first free one.
        QVERIFY(QDir().mkdir(folder + QStringLiteral("/rep0000.htm")));
        // QFile::exists follows links and answers false for one without a target. A test of the
        // name by that call alone would hand out rep0001.htm.
        QVERIFY(QFile::link(folder + QStringLiteral("/nowhere"),
                            folder + QStringLiteral("/rep0001.htm")));
        QCOMPARE(UpdateSharedHtmlReport(path, fixture.source()),
                 folder + QStringLiteral("/rep0002.htm"));
        QVERIFY(readAll(path).contains("<a href=\"rep0002.htm\">"));
    }

    void theLockFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("lock");
        // The last three characters of the path give way to "~tm", whatever the extension is:
        // "rep.htm" gives "rep.~tm" and "rep.html" gives "rep.h~tm".
        QTest::newRow("htm") << QStringLiteral("/r/rep.htm") << QStringLiteral("/r/rep.~tm");
        QTest::newRow("html") << QStringLiteral("/r/rep.html") << QStringLiteral("/r/rep.h~tm");
        // A file name shorter than three characters is replaced whole. The folder part must not be
        // touched.
        QTest::newRow("short name") << QStringLiteral("/r/ab") << QStringLiteral("/r/~tm");
        // Replacing the ending would give the report's own name back, and lock and report would be
        // one file. The ending is added instead.
        QTest::newRow("its own lock")
            << QStringLiteral("/r/x.~tm") << QStringLiteral("/r/x.~tm~tm");
    }
    void theLockFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, lock);
        QCOMPARE(ReportLockFile(path), lock);
    }

    void detailFileNames_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << QStringLiteral("rep.htm") << QStringList()
                               << QStringLiteral("rep0000.htm");
        // The lowest free number wins, not the highest plus one: 0, 1 and 3 are taken, so 2 is
        // used.
        QTest::newRow("next free")
            << QStringLiteral("rep.htm")
            << QStringList({QStringLiteral("rep0000.htm"), QStringLiteral("rep0001.htm"),
                            QStringLiteral("rep0003.htm")})
            << QStringLiteral("rep0002.htm");
        // Number 1 is written "0001", so "rep00001.htm" does not occupy it. A different extension
        // or a capital letter makes another file too.
        QTest::newRow("five digits with a leading zero are no number's name")
            << QStringLiteral("rep.htm")
            << QStringList({QStringLiteral("rep0000.htm"), QStringLiteral("rep00001.htm"),
                            QStringLiteral("rep0001.html"), QStringLiteral("Rep0001.htm")})
            << QStringLiteral("rep0001.htm");
        // Without a dot there is no place for the number before an extension, so the number and
        // ".htm" are added at the end.
        QTest::newRow("no dot") << QStringLiteral("rapporto") << QStringList()
                                << QStringLiteral("rapporto0000.htm");
        // The number goes before the last dot only; earlier dots belong to the name.
        QTest::newRow("last dot") << QStringLiteral("a.b.htm") << QStringList()
                                  << QStringLiteral("a.b0000.htm");
    }
    void detailFileNames()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        const QString folder = freshFolder() + QLatin1Char('/');
        for (const QString &name : existing)
            writeTestFile(folder + name, {});
        QCOMPARE(firstFreeDetailName(folder + report), folder + expected);
    }

    void theTenThousandAndFirstPage()
    {
        const QString folder = freshFolder() + QLatin1Char('/');
        // Takes the numbers 0 to 9999, all that four digits can hold, so the next name must grow
        // to five. If open fails, close gets -1 and fails as well, so one comparison covers both
        // calls.
        for (int n = 0; n < 10000; ++n)
            QVERIFY(::close(::open(
                        QFile::encodeName(DetailFileName(folder + QStringLiteral("r.htm"), n))
                            .constData(),
                        O_CREAT | O_WRONLY, 0644))
                    == 0);
        QCOMPARE(firstFreeDetailName(folder + QStringLiteral("r.htm")),
                 folder + QStringLiteral("r10000.htm"));
    }

    void staleLocks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("legacy lock holding the report") << QStringLiteral("legacy");
        QTest::newRow("legacy lock beside a report") << QStringLiteral("both");
        QTest::newRow("a dead writer's lock") << QStringLiteral("dead");
        QTest::newRow("an ended process of this machine") << QStringLiteral("ended");
        QTest::newRow("a process whose number went to a new one") << QStringLiteral("reused");
        QTest::newRow("another user's lock, only readable") << QStringLiteral("readable");
        QTest::newRow("an empty placeholder") << QStringLiteral("empty");
    }
    void staleLocks()
    {
        QFETCH(QString, kind);
        Clock clock;
        ScriptedMessages messages;
        // Locks count as stale after one second here, and those judged by age are dated five
        // seconds back further down, so the test need not wait.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"),
                            QStringLiteral("1"));
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QString path = folder + QStringLiteral("/rep.htm");
        const QString lock = folder + QStringLiteral("/rep.~tm");
        const QByteArray report = goldenFirstReport(0);
        // The name of the half-written file that the dead writer's lock mentions. In the other
        // cases it never exists, and the check that it is absent simply holds.
        const QString temporary = path + QStringLiteral(".altro-999999.tmp");
        if (kind == QLatin1String("legacy")) {
            // Only the lock exists and it contains the report itself. The update has to carry on
            // from that text, so the result must have two links: the old row's and the new one's.
            writeTestFile(lock, report);
        } else if (kind == QLatin1String("both")) {
            writeTestFile(lock, report);
            // The two files carry different counts, 00001 in the lock and 00007 in the report, so
            // the result shows which of them was continued.
            writeTestFile(path, QByteArray(report).replace("00001", "00007"));
        } else if (kind == QLatin1String("dead")) {
            writeTestFile(path, report);
            writeTestFile(temporary, "mezzo");
            writeTestFile(folder + QStringLiteral("/rep0001.htm"), "pagina orfana");
            writeTestFile(folder + QStringLiteral("/rep0000.htm"), "pagina della riga 1");
            // The last two lines name the temporary file and the page that this writer had not
            // finished. Those are the files to clear away; rep0000.htm is not named and belongs to
            // row 1.
            writeTestFile(lock,
                          "quorilo-html-lock\naltro\n999999\n0\nrep.htm.altro-999999.tmp\n"
                          "rep0001.htm\n");
        } else if (kind == QLatin1String("ended") || kind == QLatin1String("reused")) {
            writeTestFile(path, report);
            // A live process (the test's parent) that started at another time than the holder.
            const qint64 pid = kind == QLatin1String("ended") ? endedProcess() : ::getppid();
            writeTestFile(lock,
                          lockNaming(pid, ProcessStartTime(::getppid()) + 1, MachineIdentity(),
                                     {"temporary=rep.htm.x.tmp", "page=rep0001.htm"}));
        } else if (kind == QLatin1String("readable")) {
            writeTestFile(path, report);
            // The last line is empty, so this lock names no page to clean up. The file itself is
            // read-only, but removing it needs write permission on the folder, not on the file.
            writeTestFile(lock, "quorilo-html-lock\naltro\n4242\n0\nrep.htm.altro-4242.tmp\n\n");
            QVERIFY(QFile::setPermissions(
                lock, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        } else {
            writeTestFile(path, report);
            // An empty lock says nothing about its holder, so age alone decides.
            // aFreshLockIsWaitedFor covers the same empty file when it is new.
            writeTestFile(lock, {});
        }
        // The locks of the ended and the reused process keep their fresh date: they must be taken
        // over because of who held them, not because of their age.
        if (kind != QLatin1String("ended") && kind != QLatin1String("reused")) {
            const struct utimbuf old = {::time(nullptr) - 5, ::time(nullptr) - 5};
            QVERIFY(::utime(QFile::encodeName(lock).constData(), &old) == 0);
        }

        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        // Put back before the first check, since a failing check returns at once and the short
        // limit would stay in force for the tests that follow.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("StaleLockSeconds"),
                            QStringLiteral("300"));
        QVERIFY(!detail.isEmpty());
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(!QFile::exists(lock));
        QVERIFY(!QFile::exists(temporary));
        const HtmlReportCheck check = checkHtmlReport(readAll(path), 0);
        if (kind == QLatin1String("both")) {
            // The old report in the lock is not thrown away: it is kept byte for byte under the
            // lock's name with "1" added.
            QCOMPARE(readAll(lock + QStringLiteral("1")), report);
            // 7 + 1 = 8: the report at its normal path was continued, not the one in the lock. The
            // count now exceeds the number of rows in the table.
            QVERIFY(readAll(path).contains("<!--QopUsers=00008-->"));
        } else {
            QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
            QCOMPARE(check.links.size(), 2);
        }
        if (kind == QLatin1String("dead")) {
            // The dead writer's unlinked page is gone; the first row's page stays.
            QCOMPARE(readAll(folder + QStringLiteral("/rep0000.htm")),
                     QByteArray("pagina della riga 1"));
            // Number 1 is free again once the orphan page is gone, so the new page takes its name.
            QCOMPARE(detail, folder + QStringLiteral("/rep0001.htm"));
            QVERIFY(readAll(detail).startsWith("<html>"));
        }
    }

    void aFreshLockIsWaitedFor()
    {
        Clock clock;
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        // With a time limit of 0 the update does not keep waiting for the lock but goes to the
        // message right away. The Cancel answer there leads on to the file dialog.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), QStringLiteral("0"));
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 0));
        QString path = folder + QStringLiteral("/rep.htm");
        // Just created, so the lock is too young to count as stale, and someone may be about to
        // fill it.
        writeTestFile(folder + QStringLiteral("/rep.~tm"), {});
        const QString other = folder + QStringLiteral("/alt.htm");
        dialogs->fileAnswers.enqueue({true, {other}, 1});
        messages->answers.enqueue(MessageAnswer::Cancel);
        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), QStringLiteral("45"));
        QCOMPARE(path, other);
        QCOMPARE(detail, folder + QStringLiteral("/alt0000.htm"));
        // The lock belongs to another writer and must stay, and no report may appear at the name
        // it guards.
        QVERIFY(QFile::exists(folder + QStringLiteral("/rep.~tm")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/rep.htm")));
    }

    void detailRows_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("row");
        // Builds one expected table row. The parameters number and text are the background colours
        // of the two cells, and inner must itself close the strong and both small tags that the
        // row leaves open.
        const auto row = [](int p, const char *number, const char *text, const QByteArray &inner) {
            return "<tr>\r\n<td width=\"10%\" align=\"center\" bgcolor=\"" + QByteArray(number)
                + "\"><small><small><font face=\"Verdana\">" + QByteArray::number(p)
                + "</font></small></small></td>\r\n<td width=\"90%\" bgcolor=\"" + text
                + "\"><font face=\"Verdana\"><small><small><strong>" + inner
                + "</font></td>\r\n</tr>\r\n";
        };
        // The number in parentheses is the question's score, a quarter point for each position:
        // 0.25 here up to 1.5 in row 6. Green stands for a right answer.
        QTest::newRow("choice, right")
            << 1
            << row(1, "#E6FFE6", "#F4FFF4",
                   "Quali colori?</strong> (0.25)</small></small><br>\r\n<small><small>Risposta "
                   "data: Rosso, Verde</small></small><br>\r\n<small><small>Risposta esatta: "
                   "Rosso, Blu</small></small>");
        // An open question is not marked right or wrong, so it has the neutral blue and no line
        // with the right answer.
        QTest::newRow("open, not checked")
            << 2
            << row(2, "#E6E6FF", "#F4F4FF",
                   "Descrivi la casa</strong> (0.5)</small></small><br>\r\n<small><small>"
                   "Risposta data: una casa &amp; un &quot;giardino&quot;</small></small>");
        // The third statement got no answer. Three blanks take the place of "V) ", which together
        // with the blank after the comma makes four before "Marte".
        QTest::newRow("true or false, wrong")
            << 3
            << row(3, "#FFE6E6", "#FFF4F4",
                   "Vero o falso?</strong> (0.75)</small></small><br>\r\n<small><small>Risposta "
                   "data: V) Il sole, F) La luna,    Marte</small></small><br>\r\n<small><small>"
                   "Risposta esatta: V) Il sole, F) La luna, V) Marte</small></small>");
        // The item with no partner shows "?" in the given answer. The whole question counts as
        // null and is grey, although two pairs were filled in.
        QTest::newRow("matching, null")
            << 4
            << row(4, "#E6E6E6", "#F4F4F4",
                   "Abbina</strong> (1)</small></small><br>\r\n<small><small>Risposta data: "
                   "alfa - uno, beta - due, ? - tre</small></small><br>\r\n<small><small>"
                   "Risposta esatta: alfa - uno, beta - due, gamma - tre</small></small>");
        // The typed gap's key holds two spellings, separated by a bare carriage return that goes
        // into the page as it is.
        QTest::newRow("cloze: a typed and a choice gap")
            << 5
            << row(5, "#E6FFE6", "#F4FFF4",
                   "Completa la frase</strong> (1.25)</small></small><br>\r\n<small><small>"
                   "Risposta data: casa, verde</small></small><br>\r\n<small><small>Risposta "
                   "esatta: casa\rCasa, verde</small></small>");
        QTest::newRow("image areas")
            << 6
            << row(6, "#FFE6E6", "#FFF4F4",
                   "Dove?</strong> (1.5)</small></small><br>\r\n<small><small>Risposta data: "
                   "Area1</small></small><br>\r\n<small><small>Risposta esatta: Qui</small>"
                   "</small>");
    }
    void detailRows()
    {
        QFETCH(int, position);
        QFETCH(QByteArray, row);
        HtmlFixture fixture;
        QVERIFY(fixture.load(freshFolder(), 1));
        const QByteArray written = HtmlDetailRow(fixture.source(), position);
        // The bytes are compared directly so that a failure prints the entire row that was
        // written, not just the first differing part.
        QVERIFY2(written == row, written.constData());
    }

    void clozeGapsWithoutAKey()
    {
        HtmlFixture fixture;
        QVERIFY(fixture.load(freshFolder(), 1));
        QuestionRecord &cloze = fixture.questionnaire.Questions[5];
        // Makes both gaps choice gaps, while neither the key nor the answer supplies a text for
        // them. The tab separates two empty answers, so each line keeps just the ", " between two
        // empty texts.
        cloze.ClozeChoiceMask = QStringLiteral("11");
        cloze.AnswerKey = QStringLiteral("0009");
        fixture.run.QuestionStates[5].Answer = QStringLiteral("\t");
        QVERIFY(HtmlDetailRow(fixture.source(), 5)
                    .contains("Risposta data: , </small></small><br>\r\n<small><small>Risposta "
                              "esatta: , </small>"));
    }

    void detailPageHeadAndCounts()
    {
        HtmlFixture fixture;
        QVERIFY(fixture.load(freshFolder(), 3));
        // Hides the open question. The total stays 6, 5 are shown, and these divide into 2 right,
        // 2 wrong and 1 null.
        fixture.run.QuestionStates[2].Shown = false;
        const QByteArray page
            = HtmlDetailPage(fixture.source(), QDateTime(QDate(2026, 3, 2), QTime(11, 21, 5)));
        // Unlike the report, a detail page has no user count marker: it belongs to one respondent
        // and is not added to later.
        QByteArray head = crlf({"<html>", "", "<!--QopQuestionnaireID=ABCDEF123456-->", "",
                                "<head>", "<title>Questionario di prova</title>"});
        head += meta;
        // Several lines hold derived values. The total time is 11:20:00 less 10:30:00. A field
        // name that already ends in a colon, "Classe:", gets no second one. A scale without a
        // matching evaluation, here Lessico, keeps its line with nothing after the colon.
        head += crlf({
            "",
            "<body bgcolor=\"#FFFFFF\" text=\"#000000\">",
            "",
            "<p align=\"center\"><font face=\"Verdana\"><big><strong>File di dettaglio</strong>"
            "</big></font></p>",
            "<p><small><small><font face=\"Verdana\">Titolo questionario: Questionario di "
            "prova<br>",
            "Argomento: Perch\xe9 \xe8 cos\xec<br>",
            "Autore: Autrice &lt;prova&gt;</font></small></small></p>",
            "<p><small><small><font face=\"Verdana\">File di dettaglio creato il: 02/03/2026, "
            "11:21:05<br>",
            "Questionario iniziato il: 02/03/2026, 10:30:00<br>",
            "Questionario terminato il: 02/03/2026, 11:20:00<br>",
            "Tempo totale: 00:50:00</font></small></small></p>",
            "<p><small><small><font face=\"Verdana\">Nome: Anna<br>",
            "Citt\xe0: valore 2<br>",
            "Classe: valore 3</font></small></small></p>",
            "<p><small><small><font face=\"Verdana\">Domande totali: 6<br>",
            "Domande mostrate: 5<br>",
            "Risposte esatte: 2<br>",
            "Risposte errate: 2<br>",
            "Risposte nulle: 1</font></small></small></p>",
            "<p><small><small><font face=\"Verdana\">Punteggio (Punteggio): 7.5<br>",
            "Punteggio (Grammatica): 1.25<br>",
            "Punteggio (Lessico): -2</font></small></small></p>",
            "<p><small><small><font face=\"Verdana\">Valutazione (Punteggio): Buono<br>",
            "Valutazione (Grammatica): Ottimo<br>",
            "Valutazione (Lessico): </font></small></small></p>",
            "<table border=\"0\" width=\"100%\" cellspacing=\"1\" cellpadding=\"0\">",
        });
        QVERIFY2(page.startsWith(head), page.constData());
        QByteArray rows;
        // Position 2 is the hidden one. The others keep their own numbers, so the table goes from
        // 1 to 3.
        for (int p : {1, 3, 4, 5, 6})
            rows += HtmlDetailRow(fixture.source(), p);
        QCOMPARE(page.mid(head.size()), rows + "</table>\r\n" + footer);
        QVERIFY(!page.endsWith("\r\n"));
    }

    void scoresNeedRangesOnTheFirstTwoScales_data()
    {
        QTest::addColumn<bool>("oneScale");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QByteArray>("expected");
        // With a single scale the lines carry no scale name in parentheses, unlike the "Punteggio
        // (Grammatica)" form used for several.
        QTest::newRow("one scale") << true << true
                                   << QByteArray("Punteggio: 7.5</font></small></small></p>\r\n"
                                                 "<p><small><small><font face=\"Verdana\">"
                                                 "Valutazione: Buono</font>");
        // Ranges on the third scale alone are not enough: the scores and evaluations disappear
        // from the page, and so do the points beside each question.
        QTest::newRow("ranges only on scale 2") << false << false << QByteArray();
    }
    void scoresNeedRangesOnTheFirstTwoScales()
    {
        QFETCH(bool, oneScale);
        QFETCH(bool, ranges);
        QFETCH(QByteArray, expected);
        HtmlFixture fixture;
        QVERIFY(fixture.load(freshFolder(), 0));
        Questionnaire &q = fixture.questionnaire;
        if (oneScale)
            q.ScoreScales.reset(0, 0);
        if (!ranges) {
            q.EvaluationRanges(0, 0).RangeCount = 0;
            q.EvaluationRanges(1, 0).RangeCount = 0;
            // Makes sure the third scale still has ranges; without them the case would only show
            // what happens when no scale has any.
            QVERIFY(q.EvaluationRanges(2, 0).RangeCount > 0);
        }
        q.ScoreScales[0].Name = QStringLiteral("Punteggio");
        const QByteArray page = HtmlDetailPage(fixture.source(), QDateTime::currentDateTime());
        if (ranges) {
            QVERIFY(page.contains(expected));
        } else {
            QVERIFY(!page.contains("Punteggio"));
            QVERIFY(!page.contains("Valutazione"));
            // The question's text is followed directly by the closing tags, with no points in
            // parentheses.
            QVERIFY(page.contains("<strong>Quali colori?</strong></small></small><br>"));
        }
    }

    void uncheckedRunsShowNoRightAnswers()
    {
        HtmlFixture fixture;
        QVERIFY(fixture.load(freshFolder(), 0));
        fixture.run.HasCheckedAnswers = false;
        const QByteArray page = HtmlDetailPage(fixture.source(), QDateTime::currentDateTime());
        QVERIFY(!page.contains("Risposta esatta"));
        QVERIFY(!page.contains("Risposte esatte"));
        // Every one of the six questions has one number cell and one text cell in the neutral
        // colours, so each colour must occur exactly six times.
        QCOMPARE(page.count("bgcolor=\"#E6E6FF\""), 6);
        QCOMPARE(page.count("bgcolor=\"#F4F4FF\""), 6);
    }

    void thePagesParseCleanly()
    {
        // Without the external parser there is nothing to compare with, so the test is reported as
        // skipped and not as passed.
        if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            QSKIP("xmllint (libxml2-utils) is not installed");
        Clock clock;
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 3));
        // Puts markup, quotes, a field mark, a character outside ISO-8859-1 and a control
        // character into a single cell.
        fixture.values[1] = QStringLiteral("<b>x</b> & \"y\" \x01 € \x02");
        QString path = folder + QStringLiteral("/rep.htm");
        const QString detail = UpdateSharedHtmlReport(path, fixture.source());
        QVERIFY(!detail.isEmpty());
        // The second update adds a row, so the parser also sees a report that was changed in place
        // and not just a newly made one.
        QVERIFY(!UpdateSharedHtmlReport(path, fixture.source()).isEmpty());
        for (const QString &page : {path, detail}) {
            const QString errors = xmllintErrors(page);
            QVERIFY2(errors.isEmpty(), qPrintable(errors));
        }
    }

    void theExportWritesOnePage()
    {
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 1));
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0, 0));
        const QString path = folder + QStringLiteral("/Esporta.htm");
        // The export writes exactly the bytes HtmlDetailPage gives for the same time. It needs no
        // report and adds no row anywhere.
        QVERIFY(WriteHtmlDetailFile(path, fixture.source(), now));
        QCOMPARE(readAll(path), HtmlDetailPage(fixture.source(), now));

        const QString locked = freshFolder();
        QVERIFY(setUnwritable(locked, true));
        // A single Cancel ends the export after one attempt, so exactly one message is expected.
        messages->answers.enqueue(MessageAnswer::Cancel);
        const bool written
            = WriteHtmlDetailFile(locked + QStringLiteral("/p.htm"), fixture.source(), now);
        // Permission comes back before the checks, so that the folder can still be deleted if one
        // of them fails.
        QVERIFY(setUnwritable(locked, false));
        QVERIFY(!written);
        QCOMPARE(messages->texts(),
                 QStringList(QStringLiteral("Si è verificato un errore durante il salvataggio del "
                                            "rapporto. Autorizzazione negata.")));
        QVERIFY(QDir(locked).isEmpty());
    }

    // An export over a page saved before that cannot be written whole (here: the file size
    // limit; a full disk alike) leaves that page as it was.
    void aFailedExportKeepsTheOldPage()
    {
        ScriptedMessages messages;
        const QString folder = freshFolder();
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 1));
        const QString path = folder + QStringLiteral("/Esporta.htm");
        // An earlier date than the new page will carry, so the old bytes cannot be mistaken for
        // the new ones.
        const QByteArray old = HtmlDetailPage(fixture.source(), QDateTime(QDate(2026, 3, 1), {}));
        writeTestFile(path, old);
        messages->answers.enqueue(MessageAnswer::Cancel);
        bool written = true;
        {
            // The new page is about as long as the old one, so half that size is certain to stop
            // the write midway. The inner block ends before the checks, so reading and logging
            // happen under the normal limit.
            FileSizeLimit limit(rlim_t(old.size() / 2));
            QVERIFY(limit.set());
            written = WriteHtmlDetailFile(path, fixture.source(), QDateTime::currentDateTime());
        }
        QVERIFY(!written);
        QCOMPARE(messages->texts(),
                 QStringList(QStringLiteral("Si è verificato un errore durante il salvataggio del "
                                            "rapporto. Il file ha raggiunto la dimensione massima "
                                            "consentita.")));
        QCOMPARE(readAll(path), old);
        // The listing would show a temporary file beside the page if the failed write had left
        // one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("Esporta.htm"), QStringLiteral("fixture.qop")}));
    }

    void wholeFileWrites_data()
    {
        // What is at the path: none, file (with content), empty, readonly, link or folder.
        QTest::addColumn<QString>("before");
        // A limit of 100 lies between the 50 old bytes and the 500 new ones, so a write under it
        // starts but cannot finish.
        QTest::addColumn<qint64>("limit"); // on the size of written files; 0: none
        // The errno value that WriteWholeFile is to return, with 0 for success.
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("replaced"); // the new bytes are at the path
        const QString none = QStringLiteral("none");
        const QString file = QStringLiteral("file");
        QTest::newRow("a new file") << none << qint64(0) << 0 << true;
        QTest::newRow("a new file beyond the size limit is removed")
            << none << qint64(100) << EFBIG << false;
        QTest::newRow("a file replaced, its mode kept") << file << qint64(0) << 0 << true;
        QTest::newRow("a file kept by a replacement beyond the size limit")
            << file << qint64(100) << EFBIG << false;
        QTest::newRow("an empty file filled in place")
            << QStringLiteral("empty") << qint64(0) << 0 << true;
        QTest::newRow("an empty file left empty by a write beyond the size limit")
            << QStringLiteral("empty") << qint64(100) << EFBIG << false;
        QTest::newRow("a file that may not be written is kept")
            << QStringLiteral("readonly") << qint64(0) << EACCES << false;
        // ELOOP is what open gives for a link when told not to follow it. The link's target must
        // not receive the bytes.
        QTest::newRow("a link is not written through")
            << QStringLiteral("link") << qint64(0) << ELOOP << false;
        QTest::newRow("a folder is not replaced")
            << QStringLiteral("folder") << qint64(0) << EISDIR << false;
    }
    void wholeFileWrites()
    {
        QFETCH(QString, before);
        QFETCH(qint64, limit);
        QFETCH(int, error);
        QFETCH(bool, replaced);
        const QString folder = freshFolder();
        const QString path = folder + QStringLiteral("/p.htm");
        const QString elsewhere = folder + QStringLiteral("/other.htm");
        const QByteArray old(50, 'o');
        const QByteArray bytes(500, 'n');
        if (before == QLatin1String("file")) {
            writeTestFile(path, old);
            // Mode 0640 differs from what a new file gets under the common umask 022, so a
            // replacement that lost the mode would show up later.
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        } else if (before == QLatin1String("empty")) {
            writeTestFile(path, {});
        } else if (before == QLatin1String("readonly")) {
            WITH_FILE_PERMISSIONS();
            writeTestFile(path, old);
            // Mode bits do not stop root, so EACCES can be expected only of an ordinary user.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        } else if (before == QLatin1String("link")) {
            writeTestFile(elsewhere, old);
            QVERIFY(QFile::link(elsewhere, path));
        } else if (before == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        }
        // Taken before the write, for the inode comparison with the empty file further down. The
        // structure stays zeroed when nothing is at the path.
        struct stat seen = {};
        ::lstat(QFile::encodeName(path).constData(), &seen);
        // Snapshot of the folder before the write, with hidden files, links and folders, so that
        // whatever the write leaves behind makes the later listing differ.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                           | QDir::System | QDir::NoDotAndDotDot);
        int answer = -1;
        {
            // The limit is set only for the rows that ask for one and ends with this block, before
            // the results are read or logged.
            std::optional<FileSizeLimit> lowered;
            if (limit > 0) {
                lowered.emplace(rlim_t(limit));
                QVERIFY(lowered->set());
            }
            answer = WriteWholeFile(path, bytes);
        }
        QCOMPARE(answer, error);
        // No temporary is left beside the file, nor a new file that could not be written.
        QStringList expected = entries;
        // Only a successful write to an unused name may change the listing. After a failure the
        // name must be free again.
        if (replaced && before == QLatin1String("none"))
            expected = QStringList(QStringLiteral("p.htm"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot),
                 expected);
        if (replaced)
            QCOMPARE(readAll(path), bytes);
        if (before == QLatin1String("file")) {
            // The mode must survive both a successful replacement and a failed one.
            QCOMPARE(modeOf(path), 0640);
            if (!replaced)
                QCOMPARE(readAll(path), old);
        } else if (before == QLatin1String("empty")) {
            QCOMPARE(readAll(path), replaced ? bytes : QByteArray());
            struct stat now = {};
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &now), 0);
            // The same inode means that the empty file was filled itself and not replaced by
            // another file. That matters to anyone who holds it open or has linked to it.
            QCOMPARE(now.st_ino, seen.st_ino);
        } else if (before == QLatin1String("readonly")) {
            QCOMPARE(readAll(path), old);
        } else if (before == QLatin1String("none") && replaced) {
            // A new file gets the mode an ordinary creation would give: with umask 022 that is
            // 0644, not the owner-only mode usual for temporary files.
            QCOMPARE(modeOf(path), int(0666 & ~currentUmask()));
        } else if (before == QLatin1String("link")) {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(readAll(elsewhere), old);
        }
    }
};

// Runs with a QCoreApplication and without a GUI, so no display is needed. The generated moc file
// has to be included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSharedHtmlReport)
#include "tst_sharedhtmlreport.moc"
