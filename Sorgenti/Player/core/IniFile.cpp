/*
 * Reads single values from a small Windows-1252 settings file and replaces single lines in it.
 * Both public functions start with readLines, which loads the whole file again at each call, so
 * nothing is kept between calls. Reading looks at sections and comments, while writing looks at
 * keys alone.
 */
#include "IniFile.h"

#include "Platform/CheckedSave.h"
#include "Platform/Cp1252.h"
#include "Platform/MessageService.h"

#include <QFile>
#include <QStringList>

namespace {

// Splits at LF and drops one CR from each line's end, so files with bare LF read the same way. On
// false, lines is left untouched.
bool readLines(const QString &file, QStringList &lines, bool &endsWithBreak)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > MaxIniFileSize)
        return false;
    // Asks for one byte more than the limit, so a file that grew after the size check is refused
    // and not cut short.
    const QByteArray bytes = in.read(MaxIniFileSize + 1);
    if (bytes.size() > MaxIniFileSize)
        return false;
    const QString text = fromCp1252(bytes);
    lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    endsWithBreak = text.endsWith(QLatin1Char('\n'));
    // The text after a final break is an empty piece: "a=1", CR LF splits into "a=1" and "", and
    // writing the second back would add a blank line.
    if (endsWithBreak)
        lines.removeLast();
    return true;
}

QString lineKey(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // The size test keeps a lone quote, which both starts and ends the text, from passing as a
    // pair.
    if (value.size() >= 2
        && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString ReadIniString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue, int bufferSize)
{
    if (bufferSize <= 0)
        bufferSize = 250;
    const auto clip = [bufferSize](const QString &text) {
        return text.left(bufferSize - 1);
    };

    QStringList lines;
    bool endsWithBreak = false;
    if (!readLines(file, lines, endsWithBreak))
        return clip(defaultValue);

    bool inSection = false;
    bool sectionSeen = false;
    for (const QString &raw : std::as_const(lines)) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (sectionSeen && inSection)
                break; // only the first section of that name is read
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // In "[Test]" the bracket closes at index 5, so mid(1, 4) gives "Test"; without a
            // closing bracket the rest of the line is the name.
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // The first "=" divides the line, so "a=b=c" gives key "a" and value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return clip(unquoted(line.mid(eq + 1)));
    }
    return clip(defaultValue);
}

bool WriteIniLine(const QString &file, const QString &section, const QString &key,
                  const QString &value)
{
    Q_UNUSED(section);
    QStringList lines;
    bool endsWithBreak = false;
    qsizetype found = -1;
    if (readLines(file, lines, endsWithBreak)) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lineKey(lines.at(i)).compare(key, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
    }
    // A file that readLines refused ends here too, as found is still -1.
    if (found < 0) {
        MsgBox(QStringLiteral("Errore interno all'applicazione. Contattare immediatamente "
                              "Corvaldix Software."),
               MessageButtons::Ok, MessageIcon::Critical);
        return false;
    }
    lines[found] = key + QLatin1Char('=') + value;

    // Every line ends with CR LF; a file that ended with a line break keeps its shape.
    QByteArray bytes;
    for (const QString &line : std::as_const(lines)) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return SaveWholeFile(file, bytes) == 0;
}
