#include "SmtpReportMail.h"

#include "MailMessage.h"

#include "Platform/MessageService.h"
#include "Platform/SmtpTransport.h"
#include "core/PlayerSettings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <utility>

namespace {

enum class Security { StartTls, Tls, None };

// SMTP reply codes for what is refused here before any connection, with the meaning the server
// would give them: 553 "mailbox name not allowed".
constexpr int BadAddressReply = 553;

struct MailSettings
{
    QString server;
    QString portText;
    Security security = Security::StartTls;
    QString sender;
    QString user;
    QString caFile; // empty: the system's store
};

MailSettings readSettings()
{
    const QString section = MailSection();
    MailSettings settings;
    settings.server
        = GetRegistrySetting(section, QStringLiteral("SmtpServer"), QString()).trimmed();
    settings.portText
        = GetRegistrySetting(section, QStringLiteral("SmtpPort"), QStringLiteral("587")).trimmed();
    const QString security
        = GetRegistrySetting(section, QStringLiteral("SmtpSecurity"), QStringLiteral("starttls"))
              .trimmed()
              .toLower();
    if (security == u"tls")
        settings.security = Security::Tls;
    else if (security == u"none")
        settings.security = Security::None;
    settings.sender = WithoutControlCharacters(
                          GetRegistrySetting(section, QStringLiteral("SmtpSender"), QString()))
                          .trimmed();
    settings.user = WithoutControlCharacters(
        GetRegistrySetting(section, QStringLiteral("SmtpUser"), QString()));
    settings.caFile
        = GetRegistrySetting(section, QStringLiteral("SmtpCaFile"), QString()).trimmed();
    return settings;
}

// A host name or address literal only: nothing that would change what the URL means.
bool isPlainHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'_' || u == u':'
            || u == u'[' || u == u']';
        if (!allowed)
            return false;
    }
    return true;
}

void showFailure(long code, const QString &description)
{
    QString text = description.trimmed();
    while (text.endsWith(u'.'))
        text.chop(1);
    MsgBox(QStringLiteral("Si è verificato un errore durante l'invio del messaggio di posta "
                          "elettronica (%1). %2.")
               .arg(code)
               .arg(text),
           MessageButtons::Ok, MessageIcon::Information);
}

// Overwrites a password's characters before it is let go.
void wipe(QString &secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

} // namespace

QString MailSection()
{
    return QStringLiteral("Mail");
}

SmtpReportMail::SmtpReportMail() = default;

SmtpReportMail::~SmtpReportMail()
{
    forgetPassword();
}

void SmtpReportMail::forgetPassword()
{
    wipe(m_password);
    m_signOnKey.clear();
    m_signedOn = false;
}

ReportMail::Result SmtpReportMail::SendMapiMail(const QString &sendTo, const QString &subject,
                                                const QString &text, const QString &fileName)
{
    // The texts come from the questionnaire: no control character reaches a header or the
    // envelope, so they cannot add a header line or a recipient.
    const QString recipient = WithoutControlCharacters(sendTo).trimmed();
    if (recipient.isEmpty())
        return Result::Failed;

    const MailSettings settings = readSettings();
    if (settings.server.isEmpty() || settings.sender.isEmpty())
        return Result::Unavailable;
    bool portOk = false;
    const int port = settings.portText.toInt(&portOk);
    if (!isPlainHost(settings.server) || !portOk || port < 1 || port > 65535) {
        showFailure(SmtpAddressMalformed,
                    QStringLiteral("Il server di posta %1:%2 non è valido")
                        .arg(WithoutControlCharacters(settings.server), settings.portText));
        return Result::Failed;
    }

    // Sign on once, the user asked for the password: it stays for the rest of the run.
    QString password;
    if (!settings.user.isEmpty()) {
        const QString key = settings.server + u'\n' + QString::number(port) + u'\n' + settings.user;
        if (!m_signedOn || m_signOnKey != key) {
            forgetPassword();
            InputRequest request;
            request.prompt = QStringLiteral("Password dell'utente %1 sul server di posta %2:")
                                 .arg(settings.user, settings.server);
            request.password = true;
            std::optional<QString> typed = messageService().input(request);
            if (!typed) {
                showFailure(SmtpLoginDenied,
                            QStringLiteral("L'accesso al server di posta è stato annullato"));
                return Result::Failed;
            }
            m_password = *typed;
            wipe(*typed);
            m_signOnKey = key;
            m_signedOn = true;
        }
        password = m_password;
    }

    // Resolve the recipient: a plain address, as the server takes it.
    if (!IsMailAddress(recipient)) {
        showFailure(
            BadAddressReply,
            QStringLiteral("L'indirizzo del destinatario \"%1\" non è valido").arg(recipient));
        return Result::Failed;
    }
    if (!IsMailAddress(settings.sender)) {
        showFailure(
            BadAddressReply,
            QStringLiteral("L'indirizzo del mittente \"%1\" non è valido").arg(settings.sender));
        return Result::Failed;
    }

    MailMessage mail;
    mail.from = settings.sender;
    mail.to = recipient;
    mail.subject = WithoutControlCharacters(subject);
    mail.text = text;
    // Only a regular file is attached; a folder, a missing or unreadable file leaves the mail
    // without an attachment.
    const QFileInfo info(fileName);
    if (!fileName.isEmpty() && info.isFile()) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            mail.attachment = file.readAll();
            mail.attachmentName = info.fileName();
            mail.hasAttachment = file.error() == QFileDevice::NoError;
        }
    }
    const QString domain = settings.sender.mid(settings.sender.indexOf(u'@') + 1);
    const QString messageId = QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@' + domain;
    const QByteArray boundary = "=_qo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray message = ComposeMail(mail, QDateTime::currentDateTime(), messageId, boundary);

    SmtpSendRequest request;
    request.url = (settings.security == Security::Tls ? "smtps://" : "smtp://")
        + settings.server.toLatin1() + ':' + QByteArray::number(port);
    request.requireTls = settings.security != Security::None;
    request.caFile = QFile::encodeName(settings.caFile);
    request.user = settings.user.toUtf8();
    request.password = password.toUtf8();
    request.from = '<' + settings.sender.toLatin1() + '>';
    request.recipient = '<' + recipient.toLatin1() + '>';
    request.message = message;
    request.connectTimeoutSeconds = ConnectTimeoutSeconds;
    request.sendTimeoutSeconds = SendTimeoutSeconds;
    wipe(password);
    const SmtpSendOutcome outcome = SendSmtp(std::move(request));
    if (outcome.sent)
        return Result::Sent;
    // A password the server refused is not kept: the next mail asks again.
    if (outcome.loginDenied)
        forgetPassword();
    showFailure(outcome.code, outcome.description);
    return Result::Failed;
}
