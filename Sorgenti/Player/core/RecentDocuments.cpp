/*
 * Adds a document to an XBEL list by streaming the whole list from an XML reader to an XML writer.
 * AddRecentDocument prepares the address, MIME type and time stamp, reads the list or starts from
 * an empty skeleton, and hands both streams to copyWithBookmark. That refreshes the first matching
 * top-level bookmark, or has writeBookmark append a new one just before the root closes. The
 * result is built in memory and saved only once the whole input has parsed, so a malformed list is
 * not replaced.
 */
#include "RecentDocuments.h"

#include "Platform/CheckedSave.h"
#include "core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString bookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString mimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
// Also the key by which copyWithBookmark finds the player's own entry in an existing bookmark;
// with another text, entries written earlier would no longer match.
const QString applicationName = QStringLiteral("Quorilo Player");

QString stamp(const QDateTime &time)
{
    // Converted to UTC first, so the text ends in Z: 14:30 at +02:00 is written as 12:30 with Z.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

void writeBookmark(QXmlStreamWriter &out, const QString &href, const QString &mimeType,
                   const QString &now)
{
    out.writeStartElement(QStringLiteral("bookmark"));
    out.writeAttribute(QStringLiteral("href"), href);
    out.writeAttribute(QStringLiteral("added"), now);
    out.writeAttribute(QStringLiteral("modified"), now);
    out.writeAttribute(QStringLiteral("visited"), now);
    out.writeStartElement(QStringLiteral("info"));
    out.writeStartElement(QStringLiteral("metadata"));
    out.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    // An empty element stays open for attributes until the next element is written, so its type
    // attribute must follow at once. Elements given by namespace take the prefix that the root
    // declares.
    out.writeEmptyElement(mimeNs, QStringLiteral("mime-type"));
    out.writeAttribute(QStringLiteral("type"), mimeType);
    out.writeStartElement(bookmarkNs, QStringLiteral("applications"));
    out.writeEmptyElement(bookmarkNs, QStringLiteral("application"));
    out.writeAttribute(QStringLiteral("name"), applicationName);
    out.writeAttribute(QStringLiteral("exec"), QStringLiteral("'qoplayer %u'"));
    out.writeAttribute(QStringLiteral("modified"), now);
    out.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    out.writeEndElement(); // applications
    out.writeEndElement(); // metadata
    out.writeEndElement(); // info
    out.writeEndElement(); // bookmark
}

void writeAttributes(QXmlStreamWriter &out, const QXmlStreamAttributes &attributes)
{
    // Attributes without a namespace are written under their plain name; the others go through the
    // writer, which finds the prefix for their namespace.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.namespaceUri().isEmpty())
            out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        else
            out.writeAttribute(attribute);
    }
}

// Copies the list from in to out, updating or appending the bookmark of href. False when the
// input is not well-formed XBEL.
bool copyWithBookmark(QXmlStreamReader &in, QXmlStreamWriter &out, const QString &href,
                      const QString &mimeType, const QString &now)
{
    // The root is at depth 1 and its children at depth 2. A bookmark nested deeper, such as one
    // inside a folder, is copied unchanged and does not count as found.
    int depth = 0;
    bool found = false;
    bool inOurs = false;
    bool sawRoot = false;
    while (!in.atEnd()) {
        in.readNext();
        switch (in.tokenType()) {
        case QXmlStreamReader::StartDocument:
            out.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            ++depth;
            if (depth == 1) {
                if (in.name() != QLatin1String("xbel"))
                    return false;
                sawRoot = true;
            }
            QXmlStreamAttributes attributes = in.attributes();
            // The addresses are compared as text, so both must be encoded alike. With !found, a
            // second bookmark with the same address is copied as it stands.
            if (depth == 2 && in.name() == QLatin1String("bookmark")
                && attributes.value(QLatin1String("href")) == href && !found) {
                found = true;
                inOurs = true;
                // The old times are left out before the new ones are appended, because an
                // attribute written twice would make the XML malformed. The rest, "added" among
                // them, keep their values.
                QXmlStreamAttributes updated;
                for (const QXmlStreamAttribute &attribute : std::as_const(attributes)) {
                    const QStringView name = attribute.qualifiedName();
                    if (name == QLatin1String("modified") || name == QLatin1String("visited"))
                        continue;
                    updated.append(attribute);
                }
                updated.append(QStringLiteral("modified"), now);
                updated.append(QStringLiteral("visited"), now);
                attributes = updated;
            } else if (inOurs && in.name() == QLatin1String("application")
                       && in.namespaceUri() == bookmarkNs
                       && attributes.value(QLatin1String("name")) == applicationName) {
                QXmlStreamAttributes updated;
                int count = 0;
                for (const QXmlStreamAttribute &attribute : std::as_const(attributes)) {
                    const QStringView name = attribute.qualifiedName();
                    if (name == QLatin1String("count"))
                        count = attribute.value().toInt();
                    else if (name != QLatin1String("modified"))
                        updated.append(attribute);
                }
                updated.append(QStringLiteral("modified"), now);
                // A count of 4 becomes 5. A missing or unreadable count reads as 0 and a negative
                // one is raised to 0, so both become 1.
                updated.append(QStringLiteral("count"), QString::number(qMax(0, count) + 1));
                attributes = updated;
            }
            if (in.namespaceUri().isEmpty())
                out.writeStartElement(in.qualifiedName().toString());
            else
                out.writeStartElement(in.namespaceUri().toString(), in.name().toString());
            // The reader reports namespace declarations apart from the attributes, so they are
            // copied on their own, and before the attributes that may need their prefixes.
            for (const QXmlStreamNamespaceDeclaration &ns : in.namespaceDeclarations())
                out.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
            writeAttributes(out, attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The root is about to close and no bookmark matched, so this is the last place where
            // a new one can still go inside it.
            if (depth == 1 && !found)
                writeBookmark(out, href, mimeType, now);
            if (depth == 2)
                inOurs = false;
            // Lowered only after both tests above, which need the depth of the element that is
            // closing.
            --depth;
            out.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // The reader has already decoded the text: "&amp;" arrives as "&" and writeCharacters
            // escapes it again. CDATA sections are written back as such.
            if (in.isCDATA())
                out.writeCDATA(in.text().toString());
            else
                out.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::Comment:
            out.writeComment(in.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            out.writeProcessingInstruction(in.processingInstructionTarget().toString(),
                                           in.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EndDocument:
            out.writeEndDocument();
            break;
        default:
            break;
        }
    }
    // The loop also ends on a parse error, for instance in a file cut off halfway, so the error
    // has to be asked for here.
    return !in.hasError() && sawRoot;
}

} // namespace

QString RecentDocumentsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

bool AddRecentDocument(const QString &listPath, const QString &documentPath, const QDateTime &now)
{
    const QFileInfo document(documentPath);
    if (documentPath.isEmpty())
        return false;
    const QString href
        = QUrl::fromLocalFile(document.absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString mimeType = QMimeDatabase().mimeTypeForFile(document).name();
    const QString time = stamp(now);

    QByteArray existing;
    // A missing list is no error and starts from the skeleton below. One that exists but cannot be
    // opened ends the call, since saving would wipe the entries of other programs.
    if (QFileInfo::exists(listPath)) {
        QFile file(listPath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        existing = file.readAll();
    }
    // An empty or blank file is treated like a missing one, as the parser would reject it. The
    // skeleton declares both prefixes on the root for writeBookmark to use.
    if (existing.trimmed().isEmpty()) {
        existing
            = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xbel version=\"1.0\"\n"
              "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
              "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
              ">\n</xbel>\n";
    }

    QByteArray updated;
    QXmlStreamReader in(existing);
    QXmlStreamWriter out(&updated);
    if (!copyWithBookmark(in, out, href, mimeType, time))
        return false;

    // The data folder may not exist yet. The result of mkpath is not tested; success is judged by
    // the save alone, where 0 counts as done.
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    return SaveWholeFile(listPath, updated) == 0;
}

void AddToShellRecentDocs(const QString &path)
{
    // The result is dropped, so a list that cannot be updated does not disturb the caller.
    AddRecentDocument(RecentDocumentsFile(), path, QDateTime::currentDateTimeUtc());
}
