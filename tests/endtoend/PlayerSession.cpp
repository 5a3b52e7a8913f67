/*
 * Runs the player on an X display of its own, with a home folder of its own, and drives it through
 * a local socket. TestDisplay has to be started first; PlayerSession::start then listens, launches
 * the player with the socket's name in its environment and waits for the driver to connect back.
 * From there each operation is one line of JSON out and one line back through request(), and
 * whatever acts as mouse or keyboard goes through input(), which also waits until the player has
 * taken it. Failures leave their text in m_error, which failure() joins with the windows shown and
 * a picture of the screen.
 */
#include "PlayerSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <csignal>

namespace {

// Bounds the wait for a single reply and also the wait for an input to be taken.
constexpr int RequestTimeoutMs = 30000;

// A widget named as the tests write it: "name", "name#2" (the third shown of that name),
// ".Class" or ".Class#1" (by class, for the widgets that have no name), "=Caption" (a shown
// widget with that caption, its "&" left out).
void addSelector(QJsonObject &request, const QString &selector, int index)
{
    QString part = selector;
    const qsizetype hash = part.lastIndexOf(u'#');
    // A number after the last "#" wins over the index passed in: ".QLineEdit#1" becomes class
    // QLineEdit with index 1, "fpSpread1" keeps the caller's index. A "#" at the very front
    // belongs to the name. Because the last "#" always cuts, a caption containing one cannot be
    // given whole.
    if (hash > 0) {
        index = part.mid(hash + 1).toInt();
        part.truncate(hash);
    }
    if (part.startsWith(u'.'))
        request.insert(QStringLiteral("class"), part.mid(1));
    else if (part.startsWith(u'='))
        request.insert(QStringLiteral("text"), part.mid(1));
    else
        request.insert(QStringLiteral("name"), part);
    request.insert(QStringLiteral("index"), index);
}

QString stripAccelerator(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption;
}

} // namespace

// The base folder is a string literal that the build defines. The scenario's folder is made along
// with its parents, and one that already exists is used again.
QString endToEndOutputFolder(const QString &scenario)
{
    const QString folder = QStringLiteral(QUORILO_E2E_OUTPUT) + QLatin1Char('/') + scenario;
    QDir().mkpath(folder);
    return folder;
}

// The window manager is stopped here, in the body, because members are destroyed only afterwards:
// the X server it is connected to is still up. It gets five seconds to end by itself before it is
// killed, and the last wait collects the process.
TestDisplay::~TestDisplay()
{
    if (m_manager.state() != QProcess::NotRunning) {
        m_manager.terminate();
        if (!m_manager.waitForFinished(5000))
            m_manager.kill();
        m_manager.waitForFinished(5000);
    }
}

bool TestDisplay::start(const QSize &screen)
{
    // The size has to be set before the server starts, and the server has to run before its
    // environment is handed to the window manager below.
    m_server.setScreenSize(screen);
    if (!m_server.start()) {
        m_error = m_server.error();
        return false;
    }
    // Checked ahead so that a machine without it gets a plain message instead of a failed process
    // start.
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        m_error = QStringLiteral("openbox is not installed");
        return false;
    }
    m_manager.setProcessEnvironment(m_server.environment());
    m_manager.setStandardOutputFile(QProcess::nullDevice());
    m_manager.setStandardErrorFile(QProcess::nullDevice());
    // Without a session manager to connect to, openbox is told not to look for one.
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_manager.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start");
        return false;
    }
    // Openbox takes the screen in a moment; a window mapped before it would go unframed.
    QThread::msleep(300);
    return true;
}

// These folders are the ones PlayerSession::start names in HOME and the XDG variables, and the
// scenarios put their questionnaires in Documenti; rename them in both places.
TestHome::TestHome()
{
    const QDir root(m_dir.path());
    for (const char *folder : {".config", ".cache", ".local/share", "run", "Documenti"})
        root.mkpath(QString::fromLatin1(folder));
    // A runtime folder is expected to be open to its owner only, and Qt complains about other
    // permissions.
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Lies below the folder that start() passes as XDG_CACHE_HOME.
QString TestHome::workingFolder() const
{
    return filePath(QStringLiteral(".cache/quorilo/Temp"));
}

// Only makes the output folder; nothing runs before start().
PlayerSession::PlayerSession(const TestDisplay &display, const TestHome &home,
                             const QString &scenario)
    : m_display(display)
    , m_home(home)
    , m_output(endToEndOutputFolder(scenario))
{ }

// Killed without being asked, so a scenario that stops halfway leaves no player behind.
PlayerSession::~PlayerSession()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PlayerSession::start(const QStringList &arguments)
{
    // The player is looked for beside the test program.
    const QString player
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qoplayer"));
    if (!QFile::exists(player)) {
        m_error = QStringLiteral("no player at ") + player;
        return false;
    }
    // A fresh name for each start keeps runs side by side from meeting on one socket.
    const QString socketName
        = QStringLiteral("qoe2e-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Has to come before listen() to take effect; only the same user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketName)) {
        m_error = QStringLiteral("cannot listen: ") + m_server.errorString();
        return false;
    }

    // Starts from the display's environment, so the player opens on the test's screen, and then
    // points its folders into the test's home.
    QProcessEnvironment environment = m_display.server().environment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       m_home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QUORILO_TEST_DRIVER"), QStringLiteral(QUORILO_E2E_DRIVER));
    // The driver inside the player connects to this name, which is what the wait further down is
    // for. The server has to be listening before the player starts.
    environment.insert(QStringLiteral("QUORILO_TEST_DRIVER_SOCKET"), m_server.fullServerName());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Real X windows are needed for the window manager's frames, the screen pictures and clicks
    // sent through the server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // An Italian desktop, as on a school's machine: the toolkit takes its dates and numbers
    // from LANG (it needs no system locale for them), the characters are UTF-8.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    environment.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    // Comes last so that a scenario's own variables win over those set above.
    environment.insert(m_extra);
    m_process.setProcessEnvironment(environment);
    // The player's errors appear in the test's own error output, while its standard output is
    // dropped.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(player, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("the player did not start");
        return false;
    }
    const QDeadlineTimer deadline(30000);
    // Waits in slices of 100 ms so that a player which ends during its start is noticed before the
    // 30 seconds are over.
    while (!m_server.hasPendingConnections() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_server.waitForNewConnection(100);
    m_socket = m_server.nextPendingConnection();
    if (!m_socket) {
        m_error = QStringLiteral("the player's driver did not connect");
        return false;
    }
    return true;
}

// SIGKILL gives the player no chance to save or tidy up, so what is on disk afterwards is what a
// sudden end leaves. The leading "::" is needed because the method hides the system call of the
// same name.
void PlayerSession::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
    // The socket belongs to the server, so the pointer is dropped rather than deleted. Closing the
    // server lets start() listen again: a listening server refuses a second listen().
    m_socket = nullptr;
    m_server.close();
}

// On a time-out everything stays as it was and the session can go on; once the player has ended,
// later requests answer at once that it is not running.
bool PlayerSession::waitForExit(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    const bool ended = m_process.waitForFinished(timeoutMs);
    if (ended) {
        m_socket = nullptr;
        m_server.close();
    }
    return ended;
}

QJsonObject PlayerSession::request(const QJsonObject &given)
{
    QJsonObject request = given;
    // "selector" is a key used only on this side: it is taken out here and replaced by name, class
    // or text with an index. Requests without it go out as they are.
    if (request.contains(QStringLiteral("selector"))) {
        const QString selector = request.take(QStringLiteral("selector")).toString();
        addSelector(request, selector, request.value(QStringLiteral("index")).toInt());
    }
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState) {
        m_error = QStringLiteral("the player is not running");
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), m_error}};
    }
    // Compact JSON holds no raw line feed, since those in strings are escaped, so the one added
    // here marks the end of the request.
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
    const QDeadlineTimer deadline(RequestTimeoutMs);
    while (!m_socket->canReadLine() && !deadline.hasExpired()
           && m_socket->state() == QLocalSocket::ConnectedState)
        m_socket->waitForReadyRead(100);
    // Asked again after the loop because a reply may have arrived just before the connection
    // ended; it is still read.
    if (!m_socket->canReadLine()) {
        m_error = QStringLiteral("the player did not answer ")
            + QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), m_error}};
    }
    const QJsonObject reply = QJsonDocument::fromJson(m_socket->readLine()).object();
    // m_error changes only on failure. A success leaves the older text standing, so it means
    // something only after a step that answered false.
    if (!reply.value(QStringLiteral("ok")).toBool())
        m_error = reply.value(QStringLiteral("error")).toString();
    return reply;
}

QJsonArray PlayerSession::windows()
{
    return request({{QStringLiteral("op"), QStringLiteral("tops")}})
        .value(QStringLiteral("windows"))
        .toArray();
}

// A window or widget that is not found and a player that does not answer look the same to the
// caller: an empty object. That makes isEmpty() the usual test for "not shown".
QJsonObject PlayerSession::props(const QString &window, const QString &name, int index)
{
    const QJsonObject reply = request({{QStringLiteral("op"), QStringLiteral("props")},
                                       {QStringLiteral("window"), window},
                                       {QStringLiteral("selector"), name},
                                       {QStringLiteral("index"), index}});
    return reply.value(QStringLiteral("ok")).toBool() ? reply : QJsonObject();
}

QJsonArray PlayerSession::tree(const QString &window)
{
    return request(
               {{QStringLiteral("op"), QStringLiteral("tree")}, {QStringLiteral("window"), window}})
        .value(QStringLiteral("widgets"))
        .toArray();
}

// Works in two stages: the request is accepted, then "pending" is asked every 5 ms until no input
// is left waiting. Without the second stage the next step could look at the window as it was
// before the click.
bool PlayerSession::input(QJsonObject request)
{
    const bool ok = this->request(request).value(QStringLiteral("ok")).toBool();
    if (!ok)
        return false;
    // The input is carried out by the program's event loop after the answer: the next step
    // waits until it has begun (and so has ended, or waits in the modal window it opened).
    const QDeadlineTimer deadline(RequestTimeoutMs);
    // Each round is a full request, so the deadline is looked at only between replies.
    for (;;) {
        const QJsonObject pending
            = this->request({{QStringLiteral("op"), QStringLiteral("pending")}});
        if (!pending.value(QStringLiteral("ok")).toBool()) {
            // An input that ends the program (its exit command) closes the driver's socket
            // before the question is answered: it was taken. Whether the end was the one the
            // test wanted is for its next step (waitForExit, exitCode) to say.
            return !m_socket || m_socket->state() != QLocalSocket::ConnectedState;
        }
        if (pending.value(QStringLiteral("inputs")).toInt() == 0)
            return true;
        if (deadline.hasExpired())
            return fail(QStringLiteral("the player did not take the input ")
                        + QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
        QThread::msleep(5);
    }
}

bool PlayerSession::click(const QString &window, const QString &name, int index)
{
    return input({{QStringLiteral("op"), QStringLiteral("click")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), index}});
}

// The plain click, double click and right click use the same operation too; only the extra keys in
// the request tell them apart.
bool PlayerSession::clickAt(const QString &window, const QString &name, int x, int y, int index)
{
    return input({{QStringLiteral("op"), QStringLiteral("click")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), index},
                  {QStringLiteral("x"), x},
                  {QStringLiteral("y"), y}});
}

bool PlayerSession::doubleClick(const QString &window, const QString &name, int index)
{
    return input({{QStringLiteral("op"), QStringLiteral("click")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), index},
                  {QStringLiteral("double"), true}});
}

bool PlayerSession::rightClick(const QString &window, const QString &name, int index)
{
    return input({{QStringLiteral("op"), QStringLiteral("click")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), index},
                  {QStringLiteral("button"), QStringLiteral("right")}});
}

bool PlayerSession::type(const QString &window, const QString &name, const QString &text, int index)
{
    return input({{QStringLiteral("op"), QStringLiteral("type")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), index},
                  {QStringLiteral("keys"), text}});
}

// The index sent is always 0, yet a "#" in name still replaces it in addSelector: ".QLineEdit#1"
// reaches the second field.
bool PlayerSession::key(const QString &window, const QString &name, const QString &key,
                        const QString &modifiers)
{
    return input({{QStringLiteral("op"), QStringLiteral("key")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), 0},
                  {QStringLiteral("key"), key},
                  {QStringLiteral("mods"), modifiers}});
}

// Names no window, so the caller first makes sure that the focus is where the key should go, for
// example with keyboardIn. The same holds for typeHere.
bool PlayerSession::press(const QString &key, const QString &modifiers)
{
    return input({{QStringLiteral("op"), QStringLiteral("press")},
                  {QStringLiteral("key"), key},
                  {QStringLiteral("mods"), modifiers}});
}

bool PlayerSession::typeHere(const QString &text)
{
    return input(
        {{QStringLiteral("op"), QStringLiteral("typeHere")}, {QStringLiteral("keys"), text}});
}

QJsonObject PlayerSession::focused()
{
    const QJsonObject reply = request({{QStringLiteral("op"), QStringLiteral("focus")}});
    // A reply with "none" in it means that no widget has the focus, which is not an error, but
    // callers get the same empty object.
    return reply.value(QStringLiteral("ok")).toBool() && !reply.contains(QStringLiteral("none"))
        ? reply
        : QJsonObject();
}

// The click gives the field the focus, Ctrl+A and Backspace empty it, and only then is the text
// typed; otherwise it would be added to what is there. name is looked up afresh four times, so it
// must mean the same widget throughout.
bool PlayerSession::replaceText(const QString &window, const QString &name, const QString &text)
{
    return click(window, name) && key(window, name, QStringLiteral("A"), QStringLiteral("ctrl"))
        && key(window, name, QStringLiteral("Backspace")) && type(window, name, text);
}

bool PlayerSession::action(const QString &window, const QString &name)
{
    // The name goes out as it is, not as a selector, so "#", "." and "=" have no special meaning
    // here.
    return input({{QStringLiteral("op"), QStringLiteral("action")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("name"), name}});
}

bool PlayerSession::choose(const QString &window, const QString &name, int entry, int index)
{
    // The list opens first, the entry is clicked a moment later: both before the next step.
    const auto settled = [this] {
        QThread::msleep(250);
        // A round trip whose answer is not used. settled() is always true, so whether the entry
        // took effect is for the next step to check.
        request({{QStringLiteral("op"), QStringLiteral("tops")}});
        return true;
    };
    return input({{QStringLiteral("op"), QStringLiteral("choose")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), index},
                  {QStringLiteral("entry"), entry}})
        && settled();
}

bool PlayerSession::clickItem(const QString &window, const QString &name, const QString &item,
                              int column)
{
    return input({{QStringLiteral("op"), QStringLiteral("clickItem")},
                  {QStringLiteral("window"), window},
                  {QStringLiteral("selector"), name},
                  {QStringLiteral("index"), 0},
                  {QStringLiteral("item"), item},
                  {QStringLiteral("column"), column}});
}

// Finds the button by its caption in the window's widget list and turns it into a name and index,
// or a class and index, that a click request can carry. The caption is compared without "&" but
// otherwise exactly, and the first match is taken.
bool PlayerSession::clickButton(const QString &window, const QString &caption)
{
    const QJsonArray widgets = tree(window);
    // Counts the shown widgets met so far under each name, buttons or not, because the index
    // counts them that way too. If two shown widgets are named Command1 and the second one reads
    // "Ok", it gets index 1.
    QHash<QString, int> seen;
    for (const QJsonValue &value : widgets) {
        const QJsonObject widget = value.toObject();
        const QString name = widget.value(QStringLiteral("name")).toString();
        const int index = seen.value(name);
        if (widget.value(QStringLiteral("visible")).toBool())
            seen[name] = index + 1;
        // Having a "checked" entry is what sets a button apart here from a label with the same
        // text.
        if (!widget.value(QStringLiteral("visible")).toBool()
            || !widget.contains(QStringLiteral("checked")))
            continue;
        if (stripAccelerator(widget.value(QStringLiteral("text")).toString()) != caption)
            continue;
        if (name.isEmpty()) {
            // An unnamed button: by its class and place among the window's buttons.
            int order = 0;
            // Counts the shown widgets of the same class ahead of this one; hidden ones are left
            // out, as in the count by name.
            for (const QJsonValue &other : widgets) {
                const QJsonObject o = other.toObject();
                if (o == widget)
                    break;
                if (o.value(QStringLiteral("visible")).toBool()
                    && o.value(QStringLiteral("class")) == widget.value(QStringLiteral("class")))
                    ++order;
            }
            return input({{QStringLiteral("op"), QStringLiteral("click")},
                          {QStringLiteral("window"), window},
                          {QStringLiteral("class"), widget.value(QStringLiteral("class"))},
                          {QStringLiteral("index"), order}});
        }
        return click(window, name, index);
    }
    m_error = QStringLiteral("no button \"%1\" in %2").arg(caption, window);
    return false;
}

// The condition is tried before the clock is looked at, so it runs at least once, and one that
// already holds costs no wait. The time limit is checked only between rounds: a condition that
// waits by itself can run past it.
bool PlayerSession::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (condition())
            return true;
        // Nothing more can appear once the player has ended, so waiting out the rest would gain
        // nothing.
        if (m_process.state() != QProcess::Running)
            return fail(
                QStringLiteral("the player ended (exit code %1)").arg(m_process.exitCode()));
        if (deadline.hasExpired())
            return fail(QStringLiteral("not so within %1 ms").arg(timeoutMs));
        QThread::msleep(50);
    }
}

bool PlayerSession::waitForWindow(const QString &window, int timeoutMs)
{
    const bool found = waitFor(
        [&] {
            return request({{QStringLiteral("op"), QStringLiteral("props")},
                            {QStringLiteral("window"), window}})
                .value(QStringLiteral("ok"))
                .toBool();
        },
        timeoutMs);
    // The failed requests of the wait and waitFor itself have left their own texts in m_error;
    // this one names the window that was expected.
    if (!found)
        m_error = QStringLiteral("no window \"%1\" appeared").arg(window);
    return found;
}

// A request that fails for whatever reason counts as gone, so the window of a player that has
// ended is gone too.
bool PlayerSession::waitForNoWindow(const QString &window, int timeoutMs)
{
    const bool gone = waitFor(
        [&] {
            return !request({{QStringLiteral("op"), QStringLiteral("props")},
                             {QStringLiteral("window"), window}})
                        .value(QStringLiteral("ok"))
                        .toBool();
        },
        timeoutMs);
    if (!gone)
        m_error = QStringLiteral("the window \"%1\" stayed").arg(window);
    return gone;
}

QString PlayerSession::windowText(const QString &window)
{
    QStringList texts;
    for (const QJsonValue &value : tree(window)) {
        const QJsonObject widget = value.toObject();
        if (!widget.value(QStringLiteral("visible")).toBool())
            continue;
        const QString cls = widget.value(QStringLiteral("class")).toString();
        // Takes labels and classes with "Text" in their name, such as QTextEdit; a QLineEdit is
        // left out.
        if (cls == QLatin1String("QLabel") || cls.contains(QLatin1String("Text")))
            texts << widget.value(QStringLiteral("text")).toString();
    }
    return texts.join(QLatin1Char('\n'));
}

QString PlayerSession::shot(const QString &step)
{
    QString name = step;
    // Blanks and slashes are replaced so that the step stays one file name in the scenario's
    // folder: "page 1/2" gives page-1-2.png. A step name used twice overwrites the first picture.
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString file = QDir(m_output).filePath(name + QStringLiteral(".png"));
    // The X server's own picture of the screen, frames and all, as a person sees it.
    const QImage screen = m_display.server().grabScreen();
    // The path is returned even when no picture could be taken.
    if (!screen.isNull())
        screen.save(file);
    return file;
}

QString PlayerSession::failure(const QString &step)
{
    // Copied first, because the requests below may fail as well and would put their own text in
    // m_error.
    const QString error = m_error;
    QStringList shown;
    if (m_process.state() == QProcess::Running) {
        for (const QJsonValue &value : windows()) {
            const QJsonObject window = value.toObject();
            shown << QStringLiteral("%1 \"%2\"%3")
                         .arg(window.value(QStringLiteral("name")).toString(),
                              window.value(QStringLiteral("title")).toString(),
                              window.value(QStringLiteral("modal")).toBool()
                                  ? QStringLiteral(" (modal)")
                                  : QString());
        }
    } else {
        shown << QStringLiteral("(the player has ended, exit code %1)").arg(m_process.exitCode());
    }
    // What the top window holds, for a failure read far from the screen.
    QStringList texts;
    const QJsonArray tops = m_process.state() == QProcess::Running ? windows() : QJsonArray();
    if (!tops.isEmpty()) {
        const QJsonObject top = tops.first().toObject();
        // A window without a name is asked for by its class, in the form addSelector understands
        // for widgets.
        const QString key = top.value(QStringLiteral("name")).toString().isEmpty()
            ? QLatin1Char('.') + top.value(QStringLiteral("class")).toString()
            : top.value(QStringLiteral("name")).toString();
        for (const QJsonValue &value : tree(key)) {
            const QJsonObject widget = value.toObject();
            const QString text = widget.value(QStringLiteral("text")).toString();
            // Only shown widgets with a text are listed, each cut to 80 characters to keep the
            // message readable.
            if (widget.value(QStringLiteral("visible")).toBool() && !text.isEmpty())
                texts << QStringLiteral("%1 %2 \"%3\"")
                             .arg(widget.value(QStringLiteral("class")).toString(),
                                  widget.value(QStringLiteral("name")).toString(), text.left(80));
        }
    }
    const QString file = shot(QStringLiteral("FAILED-") + step);
    // All five texts go into one arg() call, which fills the places in a single pass: a "%1"
    // inside an error or a widget's text is left as it is.
    return QStringLiteral("step \"%1\" failed: %2. Windows shown: %3. The screen: %4. "
                          "The top window holds: %5")
        .arg(step, error, shown.join(QStringLiteral(", ")), file, texts.join(QStringLiteral("; ")));
}
