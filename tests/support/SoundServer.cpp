/*
 * Runs a PulseAudio daemon as a child process on a Unix socket in a temporary folder, and builds
 * PULSE_SERVER values that lead to that socket or to none. start() launches the daemon and polls
 * for the socket file. address() works out the same path from the folder alone, so it gives a
 * value whether or not the server runs.
 */
#include "SoundServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

NullSinkSoundServer::~NullSinkSoundServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    // Collects the child after kill(); when terminate() was enough, nothing is running and this
    // returns at once.
    m_server.waitForFinished(5000);
}

bool NullSinkSoundServer::start()
{
    const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulse.isEmpty()) {
        m_error = QStringLiteral("pulseaudio is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no folder for the sound server");
        return false;
    }
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.path());
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -n skips the default startup script, so only the two modules named here are loaded; the idle
    // time of -1 keeps the daemon up while no client is connected.
    m_server.start(
        pulse,
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    // The server is up once its socket is there.
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socket) && !deadline.hasExpired()
           && m_server.state() != QProcess::NotRunning)
        QThread::msleep(20);
    // The wait can also end without a socket, so the file decides.
    if (!QFileInfo::exists(socket)) {
        m_error = QStringLiteral("pulseaudio did not start");
        return false;
    }
    return true;
}

QByteArray NullSinkSoundServer::address() const
{
    return QByteArray("unix:") + QFile::encodeName(m_dir.filePath(QStringLiteral("native")));
}

QByteArray missingSoundServerAddress()
{
    // The fresh UUID gives a folder name that nothing has created.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
        + QStringLiteral("/no-sound-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return QByteArray("unix:") + QFile::encodeName(folder + QStringLiteral("/native"));
}

void useNoSoundOutput()
{
    qputenv("PULSE_SERVER", missingSoundServerAddress());
    qputenv("GST_PLUGIN_FEATURE_RANK", "alsadeviceprovider:NONE");
}
