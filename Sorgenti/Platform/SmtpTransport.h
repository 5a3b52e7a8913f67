#pragma once

#include <QByteArray>
#include <QString>

// One mail handed to an SMTP server. The transport lives in the mail module (libqomail.so), which
// holds libcurl and the libraries it brings (TLS, Kerberos, LDAP and more), so that a start of the
// program does not load them: the module is loaded when the first mail is sent.
struct SmtpSendRequest
{
    QByteArray url; // smtp://host:port or smtps://host:port
    bool requireTls
        = true; // the link must be secured (STARTTLS on smtp://) before anything is sent
    // The certificate authorities trusted for the server's certificate, in one PEM file; empty:
    // the system's store.
    QByteArray caFile;
    QByteArray user; // empty: no sign-on
    QByteArray password; // wiped by the module once used
    QByteArray from; // <address>
    QByteArray recipient; // <address>
    QByteArray message; // the whole message, headers and body
    long connectTimeoutSeconds = 0;
    long sendTimeoutSeconds = 0;
};

struct SmtpSendOutcome
{
    bool sent = false;
    bool loginDenied = false; // the server refused the user and password
    long code = 0; // the server's refusal code, else the transport's own error number
    QString description; // the server's refusal text, else the transport's
};

// The transport's own error numbers for the failures found before any connection, the same the
// module's sends give for them: a server setting that makes no address, a sign-on refused.
constexpr long SmtpAddressMalformed = 3;
constexpr long SmtpLoginDenied = 67;

// Sends through the mail module. When the module cannot be loaded, the mail is not sent and the
// outcome says so (the log says why).
SmtpSendOutcome SendSmtp(SmtpSendRequest request);

// The entry of the mail module.
extern "C" void quorilo_mail_send(SmtpSendRequest *request, SmtpSendOutcome *outcome);

#define QUORILO_MAIL_SEND_ENTRY "quorilo_mail_send"
