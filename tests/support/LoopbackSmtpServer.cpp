/*
 * Runs the Python mail server as a child process and reads what it recorded from files in a folder
 * both sides know. start builds the command line, then blocks until the server prints its port, so
 * a true answer means that port() can be used. The readers open the files anew at each call and
 * keep nothing, so they can be called while the server runs or after it has stopped. They depend
 * on the folder that start was given.
 */
#include "LoopbackSmtpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Debian's interpreter, the one its python3-aiosmtpd package installs into; another python3
// earlier on PATH may lack the module.
const QString python = QStringLiteral("/usr/bin/python3");

QString scriptPath()
{
    // Needs QUORILO_SOURCE_DIR in the environment; without it the path would begin at the file
    // system's root.
    return qEnvironmentVariable("QUORILO_SOURCE_DIR")
        + QStringLiteral("/tests/support/loopback_smtp_server.py");
}

} // namespace

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    stop();
}

bool LoopbackSmtpServer::start(const QString &folder)
{
    return start(folder, Options());
}

bool LoopbackSmtpServer::start(const QString &folder, const Options &options)
{
    m_folder = folder;
    QStringList arguments {scriptPath(), folder};
    // A password given without a user is not passed on.
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password")
                  << options.password;
    for (const QString &refused : options.refusedRecipients)
        arguments << QStringLiteral("--refuse") << refused;
    if (options.tls != Tls::None)
        arguments << QStringLiteral("--tls")
                  << (options.tls == Tls::StartTls ? QStringLiteral("starttls")
                                                   : QStringLiteral("implicit"));
    if (!options.certificateHost.isEmpty())
        arguments << QStringLiteral("--cert-host") << options.certificateHost;
    m_process.setProgram(python);
    m_process.setArguments(arguments);
    // Standard error stays apart, so that Python's messages cannot mix with the port line and can
    // be quoted when the start fails.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("%1 cannot be started: %2").arg(python, m_process.errorString());
        return false;
    }
    // The line may come in pieces: "PORT 40" and then "25" with the line break give port 4025. The
    // 15 seconds count anew for each piece, and the wait also fails as soon as the process ends.
    QByteArray line;
    while (!line.contains('\n')) {
        if (!m_process.waitForReadyRead(15000)) {
            m_error = QStringLiteral("the mail server did not start: ")
                + QString::fromLocal8Bit(m_process.readAllStandardError());
            stop();
            return false;
        }
        line += m_process.readAllStandardOutput();
    }
    const QList<QByteArray> words = line.trimmed().split(' ');
    bool ok = false;
    if (words.size() == 2 && words.at(0) == "PORT")
        m_port = quint16(words.at(1).toUInt(&ok));
    // Port 0 counts as no answer, as does a line of other than two words or one whose number
    // cannot be read.
    if (!ok || m_port == 0) {
        m_error = QStringLiteral("the mail server gave no port: ") + QString::fromLatin1(line);
        stop();
        return false;
    }
    return true;
}

void LoopbackSmtpServer::stop()
{
    // Makes a second call harmless: the destructor calls this again after an explicit stop or a
    // failed start.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server gets five seconds to end by itself before it is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString LoopbackSmtpServer::caFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("ca.pem"));
}

QList<QJsonObject> LoopbackSmtpServer::events() const
{
    QList<QJsonObject> result;
    QFile file(QDir(m_folder).filePath(QStringLiteral("events.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The break after the last line leaves an empty piece, which is skipped. A line that is not a
    // JSON object still counts, as an empty object.
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    return result;
}

QStringList LoopbackSmtpServer::eventNames() const
{
    QStringList names;
    for (const QJsonObject &event : events())
        names.append(event.value(QLatin1String("event")).toString());
    return names;
}

QList<QJsonObject> LoopbackSmtpServer::messages() const
{
    QList<QJsonObject> result;
    // The files are numbered from 1 without gaps, and the first number that cannot be opened ends
    // the list: with 1, 2 and 4 present, two messages come back.
    for (int n = 1;; ++n) {
        QFile file(QDir(m_folder).filePath(QStringLiteral("message-%1.json").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        result.append(QJsonDocument::fromJson(file.readAll()).object());
    }
}

QByteArray LoopbackSmtpServer::rawMessage(int number) const
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("message-%1.eml").arg(number)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray LoopbackSmtpServer::partData(const QJsonObject &part)
{
    return QByteArray::fromBase64(part.value(QLatin1String("data")).toString().toLatin1());
}

QString LoopbackSmtpServer::header(const QJsonObject &message, const QString &name)
{
    // Each header name leads to a list of values, since a header may occur more than once. A name
    // that is absent gives an empty list and so an empty string.
    const QJsonArray values
        = message.value(QLatin1String("headers")).toObject().value(name).toArray();
    return values.isEmpty() ? QString() : values.first().toString();
}
