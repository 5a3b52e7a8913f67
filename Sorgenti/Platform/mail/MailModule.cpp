// The mail module: the SMTP transport on libcurl, loaded by the program when it sends its first
// mail (see Platform/SmtpTransport.h).
#include "Platform/SmtpTransport.h"

#include <QList>
#include <QStringList>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace {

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

} // namespace

extern "C" Q_DECL_EXPORT void quorilo_mail_send(SmtpSendRequest *request, SmtpSendOutcome *outcome)
{
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        request->password.fill('\0');
        outcome->code = CURLE_FAILED_INIT;
        outcome->description = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return;
    }
    CURL *handle = curl.get();
    std::unique_ptr<curl_slist, SlistDeleter> recipients(
        curl_slist_append(nullptr, request->recipient.constData()));
    Upload upload {&request->message, 0};
    QList<QByteArray> replies;
    char errors[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, request->url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The trace is needed for the server's reply texts; collectReply keeps only those.
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, collectReply);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, request->connectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, request->sendTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     request->requireTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // A file of authorities set up for the server replaces the system's store, folder included.
    if (!request->caFile.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, request->caFile.constData());
        curl_easy_setopt(handle, CURLOPT_CAPATH, static_cast<char *>(nullptr));
    }
    if (!request->user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, request->user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request->password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, request->from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(request->message.size()));

    const CURLcode result = curl_easy_perform(handle);
    request->password.fill('\0');
    outcome->loginDenied = result == CURLE_LOGIN_DENIED;
    if (result == CURLE_OK) {
        outcome->sent = true;
        return;
    }
    // The server's code and reply where it refused something, else libcurl's.
    const auto [code, text] = lastRefusal(replies);
    outcome->code = code != 0 ? code : long(result);
    outcome->description = text;
    if (outcome->description.isEmpty())
        outcome->description
            = errors[0] ? QString::fromUtf8(errors) : QString::fromUtf8(curl_easy_strerror(result));
}
