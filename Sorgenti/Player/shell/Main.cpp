#include "Main.h"

#include "ContextMenusFrm.h"
#include "QuoriloFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pictures.h"
#include "Platform/Pointer.h"
#include "Platform/ProgramLocale.h"
#include "Platform/forms/ThemePictures.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/StartUp.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
bool g_terminating = false;

// How long the program may take to unwind after a termination request before the alarm ends it.
constexpr unsigned TerminationGraceSeconds = 10;

void onTerminationSignal(int)
{
    const char byte = 1;
    // Only an async-signal-safe write here; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

// The session ending (SIGTERM, SIGHUP) or Ctrl+C in a terminal ends the program the normal way,
// whatever box is open: every running event loop is left (a box's included, and a box opened
// after it returns at once), Main returns, and the main window unloads as it goes (locked mode
// released, working folder emptied) and the single-instance lock is given back. Nothing is
// asked: a session that ends cannot wait for the exit password. Should some step still hold on,
// the alarm ends the process; the next start takes over the lock of a copy that died and empties
// the working folder.
void endOnTerminationSignals(QObject *owner)
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
        if (!g_terminating) {
            g_terminating = true;
            ::signal(SIGALRM, SIG_DFL);
            ::alarm(TerminationGraceSeconds);
        }
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &action, nullptr);
}

// The program's arguments taken together as the one file path the player accepts, made absolute
// since the program never changes its current folder.
QString commandLineOf(const QStringList &arguments)
{
    const QString whole = arguments.mid(1).join(QLatin1Char(' '));
    if (whole.isEmpty() || IsRefusedCommandLine(whole))
        return whole;
    return QFileInfo(whole).absoluteFilePath();
}

} // namespace

int Main(QApplication &app)
{
    // First of all, so that a termination request ends even the refusal of a second copy.
    endOnTerminationSignals(&app);
    // Our pictures come from one freely licensed theme, whatever the desktop's; before the first
    // box, whose icon the theme gives as it gives every other box's.
    QIcon::setThemeName(ToolPictureTheme());
    // The program's icon is the application's, before the first window, so that every window
    // shows it: also one with no owner, as a box before the main window is shown or the opening
    // message while no window of the program is active yet, which would otherwise get the
    // desktop's generic window picture.
    QApplication::setWindowIcon(QPixmap::fromImage(
        ReadPicture(JoinPath(ReservedFolder(), QStringLiteral("qoplayer.png")))));
    SingleInstanceLock instance;
    if (!instance.acquire()) {
        MsgBox(SecondInstanceMessage(), MessageButtons::Ok, MessageIcon::Information,
               ApplicationTitle());
        return 0;
    }
    setPointer(PointerShape::Busy);

    // Qt's own dialogs and key names speak Italian like the rest of the program, whatever the
    // system's locale; the numbers keep the user's.
    UseItalianLocale();
    InstallQtTranslations();

    PrepareTempFolder();
    CheckRequiredFonts();
    LoadEnvironmentSettings();

    ContextMenusFrm contextMenus;
    QuoriloFrm window;
    window.Load(commandLineOf(QApplication::arguments()));
    // A termination request during the start's boxes: the main loop is never entered.
    if (g_terminating)
        return 0;
    return app.exec();
}
