#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A real mail server on 127.0.0.1, on a free port, for the lifetime of the object: Debian's
// aiosmtpd run by Debian's own python3 (loopback_smtp_server.py beside this file). Without TLS
// it never offers STARTTLS and allows AUTH without it; with STARTTLS it takes neither AUTH nor a
// message before the link is secured; with implicit TLS the link is TLS from the first byte. For
// TLS it makes, as it starts, a certificate authority of its own and a certificate for the server
// signed by it, whose authority is caFile(). With a user it accepts that user and password only.
// Everything it sees is written into the given folder and read back here: its events
// (connections, STARTTLS, AUTH attempts, recipients, messages, each saying whether the link was
// encrypted) and each message's raw bytes and the reading of Python's own mail parser.
class LoopbackSmtpServer
{
public:
    enum class Tls { None, StartTls, Implicit };

    struct Options
    {
        QString user;
        QString password;
        QStringList refusedRecipients; // answered 550
        Tls tls = Tls::None;
        // The name the certificate is made for; empty: 127.0.0.1 and localhost.
        QString certificateHost;
    };

    LoopbackSmtpServer() = default;
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer &) = delete;
    LoopbackSmtpServer &operator=(const LoopbackSmtpServer &) = delete;

    // Starts the server writing into folder; false with errorString() when it cannot start
    // (no python3 with aiosmtpd).
    bool start(const QString &folder, const Options &options);
    bool start(const QString &folder);
    void stop();
    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }
    // The certificate of the authority that signed the server's certificate (TLS only).
    QString caFile() const;

    // Every event so far, in order; the values of "event" of those.
    QList<QJsonObject> events() const;
    QStringList eventNames() const;
    // The messages taken so far, as parsed by the server (see the script), and the raw bytes.
    QList<QJsonObject> messages() const;
    QByteArray rawMessage(int number) const; // from 1

    // The decoded bytes of a part of a parsed message.
    static QByteArray partData(const QJsonObject &part);
    // The first value of a header of a parsed message (name in lower case), or empty.
    static QString header(const QJsonObject &message, const QString &name);

private:
    QProcess m_process;
    QString m_folder;
    QString m_error;
    quint16 m_port = 0;
};
