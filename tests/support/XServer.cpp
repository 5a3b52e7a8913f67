#include "XServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

XServer::XServer() = default;

XServer::~XServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool XServer::start()
{
    for (const char *tool : {"Xvfb", "xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
            return false;
        }
    }
    // -displayfd: the server picks a free display and writes its number once it accepts
    // connections. -noreset: by default the server starts afresh whenever its last client
    // leaves and drops a connection that arrives meanwhile, so a program starting while a
    // window search (xdotool) or an earlier program ends could not connect at all.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
         QStringLiteral("0"),
         QStringLiteral("%1x%2x24").arg(m_screenSize.width()).arg(m_screenSize.height())});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    QByteArray number;
    const QDeadlineTimer deadline(15000);
    while (!number.contains('\n') && !deadline.hasExpired()
           && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb gave no display: ")
            + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QList<QRect> XServer::visibleWindows(qint64 pid) const
{
    QProcess search;
    search.setProcessEnvironment(environment());
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--all"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                  QStringLiteral("--name"), QStringLiteral("."),
                  QStringLiteral("getwindowgeometry"), QStringLiteral("%@")});
    // The pattern (any title) keeps the root window out; every window of ours has a title.
    if (!search.waitForFinished(10000))
        return {};
    // "Window 1234\n  Position: 0,0 (screen: 0)\n  Geometry: 1024x768\n" per window.
    static const QRegularExpression entry(
        QStringLiteral("Position: (-?\\d+),(-?\\d+).*\\n\\s*Geometry: (\\d+)x(\\d+)"));
    QList<QRect> windows;
    const QString out = QString::fromLocal8Bit(search.readAllStandardOutput());
    for (const QRegularExpressionMatch &m : entry.globalMatch(out)) {
        windows.append(QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                             m.captured(4).toInt()));
    }
    return windows;
}

QStringList XServer::visibleWindowTitles(qint64 pid) const
{
    QProcess search;
    search.setProcessEnvironment(environment());
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--all"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                  QStringLiteral("--name"), QStringLiteral("."), QStringLiteral("getwindowname"),
                  QStringLiteral("%@")});
    if (!search.waitForFinished(10000))
        return {};
    return QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QImage XServer::grabScreen() const
{
    QProcess import;
    import.setProcessEnvironment(environment());
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(20000) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

bool XServer::waitForWindows(qint64 pid, int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (visibleWindows(pid).size() >= count)
            return true;
        QThread::msleep(100);
    }
    return false;
}

namespace {

// Runs xdotool to its end; whether it succeeded, what it printed in output when asked.
bool runXdotool(const QProcessEnvironment &environment, const QStringList &arguments,
                QByteArray *output = nullptr)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool ran = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
    if (ran && output)
        *output = tool.readAllStandardOutput();
    return ran;
}

} // namespace

bool XServer::pointerClick(const QPoint &at, int button) const
{
    // --sync waits until the pointer has arrived, so the click lands where it was sent; it
    // would wait for ever for a pointer that stands there already, so that one only clicks.
    QByteArray where;
    if (runXdotool(environment(), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")},
                   &where)
        && where.contains(QStringLiteral("X=%1\nY=%2\n").arg(at.x()).arg(at.y()).toLatin1()))
        return runXdotool(environment(), {QStringLiteral("click"), QString::number(button)});
    return runXdotool(environment(),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                       QString::number(button)});
}

bool XServer::keyClick(const QString &key) const
{
    return runXdotool(environment(), {QStringLiteral("key"), key});
}
