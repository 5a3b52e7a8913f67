#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One mail as it goes over SMTP (RFC 5322 with MIME): headers From, To, Subject, Date,
// Message-ID, a UTF-8 text part and, when there is one, a file attached in base64.
struct MailMessage
{
    QString from; // a plain address, checked by IsMailAddress
    QString to; // likewise
    QString subject;
    QString text;
    bool hasAttachment = false;
    QString attachmentName; // the file's title
    QByteArray attachment;
};

// Removes CR, LF and every other control character, so that a text set by a questionnaire can
// add no header line or recipient when it is written into a header.
QString WithoutControlCharacters(const QString &text);

// A plain address "local@domain" as SMTP carries it: printable ASCII, one "@" with text on both
// sides, no blank and none of the characters that separate or quote addresses.
bool IsMailAddress(const QString &address);

// The mail's bytes with CR LF line ends. The subject is encoded (RFC 2047) when it is not plain
// ASCII or too long for one line; the text's line ends become CR LF. boundary and messageId are
// given by the caller so that they are unique (messageId without the angle brackets).
QByteArray ComposeMail(const MailMessage &mail, const QDateTime &date, const QString &messageId,
                       const QByteArray &boundary);
