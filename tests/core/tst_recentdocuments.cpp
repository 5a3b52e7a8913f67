/*
 * Checks how AddRecentDocument writes the desktop's XBEL list of recent files: creating it,
 * updating an entry on a second opening and refusing a list it cannot use. Each test works on a
 * list in its own temporary folder and passes the time in, so the expected timestamps are exact
 * text. Results are read back with bookmarks(), a separate parse of the file, or as raw bytes
 * where existing content has to survive.
 */
#include "core/RecentDocuments.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

struct Bookmark
{
    QString href;
    QString added;
    QString visited;
    QString count; // the player's use count
};

// Returns the entries in file order. If the file cannot be opened, wellFormed is left as it was,
// so callers start it at false.
QList<Bookmark> bookmarks(const QString &path, bool *wellFormed = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<Bookmark> result;
    // atEnd() also becomes true at a parse error, so broken XML ends the loop; hasError() tells
    // the two cases apart afterwards.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // name() leaves out the prefix, so an element such as bookmark:application arrives here as
        // application and needs the namespace check below.
        if (xml.name() == QLatin1String("bookmark")) {
            const QXmlStreamAttributes a = xml.attributes();
            result.append({a.value(QLatin1String("href")).toString(),
                           a.value(QLatin1String("added")).toString(),
                           a.value(QLatin1String("visited")).toString(),
                           {}});
        } else if (xml.name() == QLatin1String("application")
                   && xml.namespaceUri()
                       == QLatin1String("http://www.freedesktop.org/standards/desktop-bookmarks")
                   && xml.attributes().value(QLatin1String("name"))
                       == QLatin1String("Quorilo Player")
                   && !result.isEmpty()) {
            // The application element is nested inside its bookmark, so it belongs to the entry
            // added last. The isEmpty() test keeps last() from being called on an empty list.
            result.last().count = xml.attributes().value(QLatin1String("count")).toString();
        }
    }
    if (wellFormed)
        *wellFormed = !xml.hasError();
    return result;
}

// A failed QVERIFY here returns from this helper only; the test is marked as failed but its caller
// carries on.
void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both times are in UTC, so the expected text does not depend on the time zone of the machine.
const QDateTime first(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC);
const QDateTime later(QDate(2026, 3, 10), QTime(8, 30), Qt::UTC);

} // namespace

class TestRecentDocuments : public QObject
{
    Q_OBJECT

private slots:
    void firstEntryCreatesTheList()
    {
        QTemporaryDir dir;
        // The share folder does not exist yet, so the call has to create it along with the list.
        const QString list = dir.filePath(QStringLiteral("share/recently-used.xbel"));
        QVERIFY(AddRecentDocument(list, QStringLiteral("/home/u/Verifica finale.qrl"), first));
        bool wellFormed = false;
        const QList<Bookmark> marks = bookmarks(list, &wellFormed);
        QVERIFY(wellFormed);
        QCOMPARE(marks.size(), 1);
        // The space in the file name must appear as %20 in the URL.
        QCOMPARE(marks.at(0).href, QStringLiteral("file:///home/u/Verifica%20finale.qrl"));
        QCOMPARE(marks.at(0).added, QStringLiteral("2026-03-09T10:00:00.000Z"));
        QCOMPARE(marks.at(0).count, QStringLiteral("1"));
    }

    void againUpdatesTheSameEntryAndKeepsOthers()
    {
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("recently-used.xbel"));
        // An entry of another program, with an escaped ampersand and a use count of its own, which
        // the updates must carry over.
        write(list,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xbel version=\"1.0\" "
              "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
              " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <bookmark href=\"file:///home/u/lettera.odt\" added=\"2025-01-01T00:00:00Z\" "
              "modified=\"2025-01-01T00:00:00Z\" visited=\"2025-01-01T00:00:00Z\">\n"
              "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type "
              "type=\"application/vnd.oasis.opendocument.text\"/>"
              "<bookmark:applications><bookmark:application name=\"Editor &amp; Co\" "
              "exec=\"&apos;editor %u&apos;\" "
              "modified=\"2025-01-01T00:00:00Z\" "
              "count=\"4\"/></bookmark:applications></metadata></info>\n"
              "  </bookmark>\n"
              "</xbel>\n");
        // The same document is opened twice: added keeps the first time, visited moves to the
        // later one and count goes from 1 to 2.
        QVERIFY(AddRecentDocument(list, QStringLiteral("/home/u/a.qrl"), first));
        QVERIFY(AddRecentDocument(list, QStringLiteral("/home/u/a.qrl"), later));
        bool wellFormed = false;
        const QList<Bookmark> marks = bookmarks(list, &wellFormed);
        QVERIFY(wellFormed);
        // One foreign entry and one for a.qrl; a second opening that added a new entry would give
        // three.
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks.at(0).href, QStringLiteral("file:///home/u/lettera.odt"));
        QCOMPARE(marks.at(1).href, QStringLiteral("file:///home/u/a.qrl"));
        QCOMPARE(marks.at(1).added, QStringLiteral("2026-03-09T10:00:00.000Z"));
        QCOMPARE(marks.at(1).visited, QStringLiteral("2026-03-10T08:30:00.000Z"));
        QCOMPARE(marks.at(1).count, QStringLiteral("2"));
        const QByteArray text = read(list);
        // The ampersand must be escaped again when the list is rewritten, or the file would no
        // longer be well-formed.
        QVERIFY(text.contains("Editor &amp; Co"));
        QVERIFY(text.contains("count=\"4\""));
    }

    void unreadableListIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The two rows fail differently: the first is cut off before its closing tags, the second
        // is valid XML whose root is not xbel.
        QTest::newRow("broken xml") << QByteArray("<xbel><bookmark href=\"x\">");
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><html/>");
    }
    void unreadableListIsLeftAlone()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("recently-used.xbel"));
        write(list, content);
        QVERIFY(!AddRecentDocument(list, QStringLiteral("/home/u/a.qrl"), first));
        // Compared byte for byte, so even a rewrite with the same meaning would fail.
        QCOMPARE(read(list), content);
    }
};

QTEST_GUILESS_MAIN(TestRecentDocuments)
#include "tst_recentdocuments.moc"
