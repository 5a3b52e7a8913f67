#include "MailMessage.h"

namespace {

const QByteArray crlf("\r\n");

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + crlf;
    return out;
}

// "=?UTF-8?B?...?=" words of at most 75 characters, folded onto continuation lines. A word never
// splits a character's UTF-8 bytes.
QByteArray encodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length
            = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : qsizetype(1);
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // 39 bytes give 52 base64 characters, 64 with the markers: the first line, after
        // "Subject: ", stays within 78 characters.
        if (chunk.size() + bytes.size() > 39) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
        i += length;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words.append(chunk);
    QByteArray out;
    for (const QByteArray &word : words) {
        if (!out.isEmpty())
            out += crlf + ' ';
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

QByteArray subjectValue(const QString &subject)
{
    // A plain subject that fits the line ("Subject: " and 68 characters) goes as it is.
    if (isPlainAscii(subject) && subject.size() <= 68)
        return subject.toLatin1();
    return encodedWords(subject);
}

// The parameter of a file name: quoted when it is plain, else RFC 2231 "name*=UTF-8''...".
QByteArray fileNameParameter(const QByteArray &parameter, const QString &name)
{
    bool plain = isPlainAscii(name);
    for (const QChar c : name)
        if (c == u'"' || c == u'\\')
            plain = false;
    if (plain && name.size() <= 60)
        return parameter + "=\"" + name.toLatin1() + '"';
    return parameter + "*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

// Text with CR LF line ends: a lone CR or LF becomes CR LF.
QByteArray withCrLf(const QString &text)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    QByteArray out = normalized.toUtf8();
    out.replace('\n', crlf);
    return out;
}

QByteArray textPartHeaders()
{
    return "Content-Type: text/plain; charset=UTF-8" + crlf + "Content-Transfer-Encoding: base64"
        + crlf;
}

} // namespace

QString WithoutControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            continue;
        out.append(c);
    }
    return out;
}

bool IsMailAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > 254 || !isPlainAscii(address))
        return false;
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        switch (c.unicode()) {
        case u' ':
        case u'<':
        case u'>':
        case u'(':
        case u')':
        case u',':
        case u';':
        case u':':
        case u'"':
        case u'[':
        case u']':
        case u'\\':
            return false;
        default:
            break;
        }
    }
    const QString domain = address.mid(at + 1);
    return !domain.startsWith(u'.') && !domain.endsWith(u'.')
        && !domain.contains(QLatin1String(".."));
}

QByteArray ComposeMail(const MailMessage &mail, const QDateTime &date, const QString &messageId,
                       const QByteArray &boundary)
{
    QByteArray out;
    out += "From: " + mail.from.toLatin1() + crlf;
    out += "To: " + mail.to.toLatin1() + crlf;
    out += "Subject: " + subjectValue(WithoutControlCharacters(mail.subject)) + crlf;
    // English day and month names and a numeric zone, whatever the locale.
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + crlf;
    out += "Message-ID: <" + messageId.toLatin1() + '>' + crlf;
    out += "MIME-Version: 1.0" + crlf;

    const QByteArray body = base64Lines(withCrLf(mail.text));
    if (!mail.hasAttachment) {
        out += textPartHeaders() + crlf + body;
        return out;
    }
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + crlf + crlf;
    out += "--" + boundary + crlf + textPartHeaders() + crlf + body;
    out += "--" + boundary + crlf;
    out += "Content-Type: application/octet-stream; "
        + fileNameParameter("name", mail.attachmentName) + crlf;
    out += "Content-Disposition: attachment; " + fileNameParameter("filename", mail.attachmentName)
        + crlf;
    out += "Content-Transfer-Encoding: base64" + crlf + crlf;
    out += base64Lines(mail.attachment);
    out += "--" + boundary + "--" + crlf;
    return out;
}
