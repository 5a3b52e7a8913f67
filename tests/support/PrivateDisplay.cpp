/*
 * Gives a test program an X display of its own, with a window manager if asked, and helps it look
 * at its windows there. The constructor starts the processes and sets DISPLAY and QT_QPA_PLATFORM,
 * so it must run before the application object, which reads them as it is made. The screen and
 * window helpers need that application. Whether the display can be used is kept in one text for
 * the whole program, which unavailable() answers and which is empty when all went well.
 */
#include "PrivateDisplay.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Not empty at first, so a program that never makes a PrivateDisplay is told so.
QString g_unavailable = QStringLiteral("no private display was made");

// Starts Xvfb on a display number it chooses itself; answers that number, or -1.
int startServer(pid_t &server)
{
    // The server inherits the write end across exec and writes its display number there, followed
    // by a line break.
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    // Read before the fork, because in the child getpid() would answer the child's own number.
    const pid_t parent = ::getpid();
    server = ::fork();
    // If exec fails, the child leaves by _exit, which keeps the test program's exit handlers and
    // buffered output from running a second time.
    if (server == 0) {
        endWithTestProgram(parent);
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (server < 0) {
        ::close(fds[0]);
        return -1;
    }
    // With this side's write end closed, a server that dies ends the pipe: read answers 0, number
    // stays empty and the result is -1. Otherwise the digits are gathered up to the line break,
    // "9" and "7" giving 97. The ten seconds hold for each character.
    std::string number;
    pollfd wait {fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

// The window manager on the display in DISPLAY.
pid_t startManager()
{
    // DISPLAY must be set by now, since openbox inherits it. A positive answer says only that the
    // fork worked; waitForWindowManager() shows whether windows get frames.
    const pid_t parent = ::getpid();
    const pid_t manager = ::fork();
    if (manager == 0) {
        endWithTestProgram(parent);
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return manager;
}

void stop(pid_t process)
{
    // The test matters: kill() with 0 or -1 would signal the program's own group or every process
    // it may reach. The wait that follows leaves no zombie behind.
    if (process > 0) {
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

} // namespace

PrivateDisplay::PrivateDisplay(Manager manager)
{
    // A failure can come after the fork. m_server is set by then, so the destructor still ends
    // that process.
    const int display = startServer(m_server);
    if (display < 0) {
        g_unavailable = QStringLiteral("Xvfb could not be started");
        return;
    }
    qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    g_unavailable.clear();
    if (manager == WithWindowManager) {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            g_unavailable = QStringLiteral("openbox is not installed");
        else if ((m_manager = startManager()) <= 0)
            g_unavailable = QStringLiteral("openbox could not be started");
    }
}

PrivateDisplay::~PrivateDisplay()
{
    // The manager is a client of the server, so it goes first.
    stop(m_manager);
    stop(m_server);
}

QString PrivateDisplay::unavailable()
{
    return g_unavailable;
}

void keepScreenshot(const QImage &picture, const QString &name)
{
    // Without QUORILO_SCREENSHOTS nothing is kept.
    const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        picture.save(QDir(folder).filePath(name));
}

QImage grabScreenArea(const QRect &area)
{
    // Window 0 stands for the whole screen, so area is in screen coordinates. Under a scale factor
    // the image has more pixels than area: 100 across become 125 at 1.25.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

void settleEvents()
{
    // Waits about 200 ms in all, whether or not events are pending.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

QRect frameOnScreen(const QWidget *window)
{
    // The widget's own frameGeometry() keeps the frame it saw at its last move or resize: a
    // window manager that frames a window where it already stands sends neither, and the
    // widget goes on reporting no frame. The platform window reads the frame from the server.
    const QWindow *handle = window->windowHandle();
    // The handle is null until the widget has a native window.
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

bool isFramed(const QWidget *window)
{
    // A title bar or border adds height: a window 100 high in a frame 124 high is framed.
    return frameOnScreen(window).height() > window->height();
}

bool framedByManager(QWidget *window)
{
    return QTest::qWaitFor([window] { return isFramed(window); }, 20000);
}

bool waitForWindowManager()
{
    // A probe mapped before the manager ran stays unframed: a new one is mapped each time.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QWidget probe;
        probe.resize(100, 100);
        probe.show();
        if (QTest::qWaitFor([&probe] { return isFramed(&probe); }, 300))
            return true;
    }
    return false;
}

QString runScaled(const QString &scale, const QStringList &functions, const QString &sub)
{
    // Runs this same program again, because Qt reads the scale factor only as the application
    // starts. An empty answer means that the run passed; otherwise its output is returned.
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    // The program's display is its own: the new process starts another.
    environment.remove(QStringLiteral("DISPLAY"));
    const QString screenshots = qEnvironmentVariable("QUORILO_SCREENSHOTS");
    // A folder of its own keeps the scaled run's pictures from overwriting those of the same name.
    if (!screenshots.isEmpty())
        environment.insert(QStringLiteral("QUORILO_SCREENSHOTS"), QDir(screenshots).filePath(sub));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), functions);
    if (!run.waitForFinished(240000)) {
        run.kill();
        run.waitForFinished();
        return QStringLiteral("the scaled run did not end in four minutes:\n")
            + QString::fromLocal8Bit(run.readAll());
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(run.readAll());
}
