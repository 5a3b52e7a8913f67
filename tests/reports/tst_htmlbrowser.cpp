/*
 * Writes one shared HTML report for three respondents, then has headless Chromium load it to check
 * the cell texts, the links to the detail pages and the drawn result. initTestCase does all the
 * writing and leaves the paths and names in members; the tests after it only read these pages,
 * each through browse, which returns the browser's standard output. The order of m_names is the
 * order of the writes, so it is also the expected order of rows and links.
 */
#include "HtmlReportFixtures.h"

#include "reports/SharedHtmlReport.h"

#include "core/AppFolders.h"
#include "engine/RunFakes.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The text of serialised DOM text: the references a serialiser writes, read back.
QString domText(QString html)
{
    // The ampersand goes last: a cell whose text is a literal &lt; is serialised as &amp;lt;, and
    // reading &amp; back first would turn it into a bare angle bracket. Quotes need no step, as a
    // serialiser leaves them alone in text.
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html;
}

} // namespace

// The written pages as a real browser reads them: Debian's headless Chromium.
class TestHtmlBrowser : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_chromium;
    QString m_report;
    QString m_detail;
    QStringList m_names;

    // Runs the browser headless on a page with the given arguments; answers its output.
    QByteArray browse(const QString &page, const QStringList &arguments)
    {
        QProcess browser;
        // The profile lives in the test's temporary folder, so the user's own browser profile is
        // not touched. The page goes as a URL because fromLocalFile encodes the # in the report's
        // name, which would otherwise start a fragment.
        browser.start(m_chromium,
                      QStringList {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                   QStringLiteral("--disable-gpu"),
                                   QStringLiteral("--user-data-dir=")
                                       + m_dir.filePath(QStringLiteral("profile"))}
                          + arguments + QStringList {QUrl::fromLocalFile(page).toString()});
        // A browser that doesn't start or outlasts two minutes yields empty output rather than a
        // failure here; the callers notice it by the missing table, links or picture.
        if (!browser.waitForFinished(120000)) {
            browser.kill();
            browser.waitForFinished(5000);
            return {};
        }
        return browser.readAllStandardOutput();
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        QVERIFY(m_dir.isValid());
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        // A skip in initTestCase skips the whole class, so no test runs without its pages.
        if (m_chromium.isEmpty())
            QSKIP("Debian's chromium is not installed (tools/common.sh installs it)");

        EngineClockScope clock;
        ScriptedMessages messages;
        HtmlFixture fixture;
        QVERIFY(fixture.load(m_dir.path(), 3));
        // The accent, the space and the # make the links work only if they are encoded properly.
        m_report = m_dir.filePath(QStringLiteral("Città #1.htm"));
        // Markup with quotes, letters beyond ASCII, and text that already looks like an entity and
        // a comment: each must come back unchanged.
        m_names = {QStringLiteral("<b>x</b> & \"y\""), QStringLiteral("Forlì € 5"),
                   QStringLiteral("a &amp; b <!-- c -->")};
        // Each round updates the same report with another name. The path is copied afresh, so
        // m_report keeps its value whatever the call does to its argument. An empty result counts
        // as failure, and the first detail page is kept for the screenshots.
        for (const QString &name : std::as_const(m_names)) {
            fixture.values[1] = name;
            QString path = m_report;
            const QString detail = UpdateSharedHtmlReport(path, fixture.source());
            QVERIFY(!detail.isEmpty());
            if (m_detail.isEmpty())
                m_detail = detail;
        }
        QVERIFY(messages->shown.isEmpty());
    }

    void cellsHoldTheirValuesAsText()
    {
        const QString dom = QString::fromUtf8(browse(m_report, {QStringLiteral("--dump-dom")}));
        QVERIFY2(dom.contains(QLatin1String("<table")), qPrintable(dom));
        // The first value cell of each respondent's row: the column after the number.
        const QRegularExpression row(QStringLiteral(
            "<td width=\"5\" bgcolor=\"#(?:E6E6FF|F4F4FF)\" align=\"center\"><small><small><font "
            "face=\"Verdana\">(\\d+)</font></small></small></td>\\s*<td width=\"23\" "
            "bgcolor=\"#(?:E6E6FF|F4F4FF)\"><small><small><font face=\"Verdana\">(.*?)</font>"));
        QStringList values;
        // Matches come in document order, one per row in either background colour. The capture
        // ends at the first closing font tag, so a name written unescaped would leave an element's
        // angle bracket inside it and fail the check below.
        for (auto match = row.globalMatch(dom); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // The cell is one text node: nothing in it was read as markup.
            QVERIFY2(!m.captured(2).contains(QLatin1Char('<')), qPrintable(m.captured(2)));
            values << domText(m.captured(2));
        }
        QCOMPARE(values, m_names);
        QVERIFY(dom.contains(QLatin1String("Titolo questionario: Questionario di prova")));
        QVERIFY(dom.contains(QStringLiteral("Argomento: Perché è così")));
        QVERIFY(dom.contains(QLatin1String("Autore: Autrice &lt;prova&gt;")));
    }

    void linksReachTheirPages()
    {
        const QString dom = QString::fromUtf8(browse(m_report, {QStringLiteral("--dump-dom")}));
        const QRegularExpression link(QStringLiteral("<a href=\"([^\"]+)\">Dettagli...</a>"));
        QStringList reached;
        for (auto match = link.globalMatch(dom); match.hasNext();) {
            // The link is resolved against the report's own URL, as a browser does on a click, and
            // toLocalFile undoes the percent encoding to give a path on disk.
            const QUrl target
                = QUrl::fromLocalFile(m_report).resolved(QUrl(match.next().captured(1)));
            QVERIFY(target.isLocalFile());
            reached << target.toLocalFile();
        }
        QCOMPARE(reached.size(), 3);
        for (qsizetype i = 0; i < reached.size(); ++i) {
            // A detail page is named after the report plus a four-digit number counted from 0: the
            // first is "Città #10000.htm", the third "Città #10002.htm".
            QCOMPARE(
                reached.at(i),
                m_dir.filePath(QStringLiteral("Città #1%1.htm").arg(i, 4, 10, QLatin1Char('0'))));
            const QString page
                = QString::fromUtf8(browse(reached.at(i), {QStringLiteral("--dump-dom")}));
            QVERIFY(page.contains(QLatin1String("File di dettaglio")));
            // The name is escaped as the browser serialises it, the reverse of domText. Here the
            // ampersand goes first, or those of the new &lt; and &gt; would be escaped again.
            QVERIFY(page.contains(QLatin1String(": ")
                                  + QString(m_names.at(i))
                                        .replace(QLatin1String("&"), QLatin1String("&amp;"))
                                        .replace(QLatin1String("<"), QLatin1String("&lt;"))
                                        .replace(QLatin1String(">"), QLatin1String("&gt;"))));
        }
    }

    void screenshots()
    {
        // With the variable set, the pictures outlive the run; otherwise they go with the
        // temporary folder.
        const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS", m_dir.path());
        QDir().mkpath(folder);
        const QList<std::pair<QString, QString>> pages
            = {{m_report, QStringLiteral("html-report.png")},
               {m_detail, QStringLiteral("html-detail.png")}};
        for (const auto &[page, name] : pages) {
            const QString png = folder + QLatin1Char('/') + name;
            // A picture left by an earlier run would otherwise pass the checks even if the browser
            // wrote nothing.
            QFile::remove(png);
            browse(page,
                   {QStringLiteral("--screenshot=") + png, QStringLiteral("--window-size=1000,900"),
                    QStringLiteral("--hide-scrollbars")});
            QImage shot(png);
            QVERIFY2(!shot.isNull(), qPrintable(png));
            QCOMPARE(shot.size(), QSize(1000, 900));
            // Text was drawn: the page is not one colour.
            bool drawn = false;
            // Every seventh pixel in both directions is compared with the top left one, and the
            // search stops at the first difference.
            for (int y = 0; y < shot.height() && !drawn; y += 7) {
                for (int x = 0; x < shot.width() && !drawn; x += 7)
                    drawn = shot.pixel(x, y) != shot.pixel(0, 0);
            }
            QVERIFY(drawn);
        }
    }
};

// No GUI application is needed: Chromium draws in its own process, and QImage loads and reads
// pixels without one.
QTEST_GUILESS_MAIN(TestHtmlBrowser)
#include "tst_htmlbrowser.moc"
