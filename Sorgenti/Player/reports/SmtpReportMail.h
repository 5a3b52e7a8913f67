#pragma once

#include "engine/services/ReportMail.h"

#include <QString>

// The program's report mail: sends one message with the report file attached straight to an
// SMTP server (libcurl), without any window. It lives as long as the program, so that the
// password the user typed is asked once per run; it is kept in memory only.
//
// Settings, section "Mail": SmtpServer, SmtpPort ("587"), SmtpSecurity ("starttls", "tls" or
// "none"; anything else counts as "starttls"), SmtpSender, SmtpUser (empty: no sign-on),
// SmtpCaFile (a PEM file of the authorities trusted for the server's certificate; empty: the
// system's store). With "starttls" or "tls" a server that cannot secure the link, or whose
// certificate is not trusted for its name, gets neither the password nor the message.
class SmtpReportMail final : public ReportMail
{
public:
    SmtpReportMail();
    ~SmtpReportMail() override;
    SmtpReportMail(const SmtpReportMail &) = delete;
    SmtpReportMail &operator=(const SmtpReportMail &) = delete;

    // Sent; Failed after its own message (none for a blank recipient); Unavailable when no
    // server or sender is set up, for the caller's message.
    Result SendMapiMail(const QString &sendTo, const QString &subject, const QString &text,
                        const QString &fileName) override;

    // The bound on connecting and on a whole send, in seconds.
    static constexpr long ConnectTimeoutSeconds = 20;
    static constexpr long SendTimeoutSeconds = 120;

private:
    void forgetPassword();

    // The sign-on kept for this run: the password typed for this server, port and user.
    QString m_signOnKey;
    QString m_password;
    bool m_signedOn = false;
};

// The section of the mail settings.
QString MailSection();
