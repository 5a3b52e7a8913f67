#include "SmtpReportMail.h"

#include "MailMessage.h"

#include "Platform/MessageService.h"
#include "core/PlayerSettings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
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

struct Upload
{
    const QByteArray *data = nullptr;
    qsizetype offset = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype n = qMin(left, qsizetype(size * count));
    if (n > 0) {
        std::memcpy(buffer, upload->data->constData() + upload->offset, size_t(n));
        upload->offset += n;
    }
    return size_t(n);
}

// libcurl's trace, of which only the server's reply lines are kept. Everything else (the
// commands sent, among them the sign-on, and libcurl's remarks) is dropped unread, and the trace
// goes nowhere else: nothing of a send is ever written out.
int collectReply(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *lines = static_cast<QList<QByteArray> *>(user);
    for (const QByteArray &line : QByteArray(data, qsizetype(size)).split('\n'))
        if (!line.trimmed().isEmpty())
            lines->append(line.trimmed());
    return 0;
}

// The server's last refusal (a reply of 400 or more; libcurl still says QUIT after one): its code
// and its text without the code, the lines of a reply of several lines joined. Code 0 when the
// server refused nothing.
std::pair<long, QString> lastRefusal(const QList<QByteArray> &lines)
{
    auto codeOf = [](const QByteArray &line) {
        if (line.size() < 3)
            return 0L;
        bool ok = false;
        const long code = line.left(3).toLong(&ok);
        return ok && (line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-') ? code : 0L;
    };
    for (qsizetype last = lines.size() - 1; last >= 0; --last) {
        const long code = codeOf(lines.at(last));
        if (code < 400)
            continue;
        qsizetype first = last;
        while (first > 0 && codeOf(lines.at(first - 1)) == code && lines.at(first - 1).size() > 3
               && lines.at(first - 1).at(3) == '-')
            --first;
        QStringList parts;
        for (qsizetype i = first; i <= last; ++i)
            parts.append(QString::fromUtf8(lines.at(i).mid(4)).trimmed());
        return {code, parts.join(u' ')};
    }
    return {0L, QString()};
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

struct SendOutcome
{
    CURLcode result = CURLE_OK;
    long code = 0;
    QString description;
};

SendOutcome send(const MailSettings &settings, int port, const QString &password,
                 const QString &recipient, const QByteArray &message)
{
    initCurlOnce();
    SendOutcome outcome;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        outcome.result = CURLE_FAILED_INIT;
        outcome.code = CURLE_FAILED_INIT;
        outcome.description = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return outcome;
    }
    CURL *handle = curl.get();
    const QByteArray url = (settings.security == Security::Tls ? "smtps://" : "smtp://")
        + settings.server.toLatin1() + ':' + QByteArray::number(port);
    const QByteArray from = '<' + settings.sender.toLatin1() + '>';
    const QByteArray user = settings.user.toUtf8();
    QByteArray secret = password.toUtf8();
    std::unique_ptr<curl_slist, SlistDeleter> recipients(
        curl_slist_append(nullptr, ('<' + recipient.toLatin1() + '>').constData()));
    Upload upload {&message, 0};
    QList<QByteArray> replies;
    char errors[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The trace is needed for the server's reply texts; collectReply keeps only those.
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, collectReply);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, SmtpReportMail::ConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, SmtpReportMail::SendTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     settings.security == Security::None ? long(CURLUSESSL_NONE)
                                                         : long(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, secret.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    outcome.result = curl_easy_perform(handle);
    secret.fill('\0');
    if (outcome.result == CURLE_OK)
        return outcome;
    // The server's code and reply where it refused something, else libcurl's.
    const auto [code, text] = lastRefusal(replies);
    outcome.code = code != 0 ? code : long(outcome.result);
    outcome.description = text;
    if (outcome.description.isEmpty())
        outcome.description = errors[0] ? QString::fromUtf8(errors)
                                        : QString::fromUtf8(curl_easy_strerror(outcome.result));
    return outcome;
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
        showFailure(CURLE_URL_MALFORMAT,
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
                showFailure(CURLE_LOGIN_DENIED,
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

    SendOutcome outcome = send(settings, port, password, recipient, message);
    wipe(password);
    if (outcome.result == CURLE_OK)
        return Result::Sent;
    // A password the server refused is not kept: the next mail asks again.
    if (outcome.result == CURLE_LOGIN_DENIED)
        forgetPassword();
    showFailure(outcome.code, outcome.description);
    return Result::Failed;
}
