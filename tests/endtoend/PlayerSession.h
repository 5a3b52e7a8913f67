#pragma once

#include "support/XServer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A display of its own for the end-to-end tests: Xvfb with openbox managing the windows, as a
// person's desktop has one.
class TestDisplay
{
public:
    ~TestDisplay();
    // The screen is 1024 x 768 pixels unless another size is given.
    bool start(const QSize &screen = QSize(1024, 768));
    QString error() const { return m_error; }
    const XServer &server() const { return m_server; }

private:
    XServer m_server;
    QProcess m_manager;
    QString m_error;
};

// A home as a new user's: configuration, cache, data, runtime folders and a documents folder.
class TestHome
{
public:
    TestHome();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // The player's working folder in this home.
    QString workingFolder() const;

private:
    QTemporaryDir m_dir;
};

// The real qoplayer on a test display, driven through its own windows by the driver library it
// loads (QUORILO_TEST_DRIVER). Every call waits for the program's answer; input is sent as a
// person's mouse and keys are. A failed step keeps a screenshot: failure() names it.
class PlayerSession
{
public:
    PlayerSession(const TestDisplay &display, const TestHome &home, const QString &scenario);
    ~PlayerSession();

    // An environment variable of the player's on top of the session's own (a scale factor),
    // for the next start.
    void setEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    // Starts the player with arguments (its command line) and waits for the driver.
    bool start(const QStringList &arguments);
    qint64 pid() const { return m_process.processId(); }
    // Ends the program with SIGKILL, as a crash or a power cut does.
    void kill();
    // Waits for the program to end by itself; false on time-out.
    bool waitForExit(int timeoutMs = 20000);
    int exitCode() const { return m_process.exitCode(); }

    // Requests; each answers false with lastError() set when the program refused or the window
    // or widget is not there. index counts shown widgets of the same name.
    QJsonObject request(const QJsonObject &request);
    QJsonArray windows();
    QJsonObject props(const QString &window, const QString &name, int index = 0);
    QJsonArray tree(const QString &window);
    bool click(const QString &window, const QString &name, int index = 0);
    bool clickAt(const QString &window, const QString &name, int x, int y, int index = 0);
    bool doubleClick(const QString &window, const QString &name, int index = 0);
    bool rightClick(const QString &window, const QString &name, int index = 0);
    bool type(const QString &window, const QString &name, const QString &text, int index = 0);
    bool key(const QString &window, const QString &name, const QString &key,
             const QString &modifiers = {});
    bool action(const QString &window, const QString &name);
    // Replaces what a text field holds, as a person does: all of it selected, then typed over.
    bool replaceText(const QString &window, const QString &name, const QString &text);
    bool choose(const QString &window, const QString &name, int entry, int index = 0);
    // Clicks the cell in column of the row of a list or grid that holds the entry item.
    bool clickItem(const QString &window, const QString &name, const QString &item, int column);
    // The first shown button of window whose caption, without its "&", is caption.
    bool clickButton(const QString &window, const QString &caption);

    // The keyboard alone: a key (with "shift", "ctrl", "alt" in modifiers) or a text sent
    // where the window system sends it, an open menu or else the focus; and the widget that has
    // the focus (its "window" the name of its window), empty when none has.
    bool press(const QString &key, const QString &modifiers = {});
    bool typeHere(const QString &text);
    QJsonObject focused();

    // Waits until a window of that name or title is shown (modal or not); "~text" matches a
    // title containing text.
    bool waitForWindow(const QString &window, int timeoutMs = 20000);
    bool waitForNoWindow(const QString &window, int timeoutMs = 20000);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000);
    // The caption of the top window's message text (a box's label), for checks on boxes.
    QString windowText(const QString &window);

    // Keeps a screenshot of the whole screen as <step>.png in the scenario's output folder and
    // answers its path.
    QString shot(const QString &step);
    // A failure message for step: what went wrong, the windows shown and the screenshot taken.
    QString failure(const QString &step);
    QString failure(const char *step) { return failure(QString::fromUtf8(step)); }
    QString lastError() const { return m_error; }
    // Records error as the reason of a failed step; answers false.
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

private:
    bool input(QJsonObject request);

    const TestDisplay &m_display;
    const TestHome &m_home;
    QString m_output;
    QProcess m_process;
    QProcessEnvironment m_extra;
    QLocalServer m_server;
    QLocalSocket *m_socket = nullptr;
    QString m_error;
};

// The folder the scenarios keep their screenshots in (under the build folder, never committed).
QString endToEndOutputFolder(const QString &scenario);

// Fails the running test at step unless condition holds, with the screenshot's name and the
// windows that were shown.
#define E2E_STEP(session, step, condition)                                                         \
    do {                                                                                           \
        if (!(condition))                                                                          \
            QFAIL(qPrintable((session).failure(step)));                                            \
    } while (false)
