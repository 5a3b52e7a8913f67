#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// A private X server (Xvfb) for tests that run the real program with real windows, and a look at
// the windows a process shows there (through xdotool). The server ends with the object.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Starts the server on a free display; false (with the reason in error()) when Xvfb or
    // xdotool is missing or the server did not come up.
    bool start();
    // The screen's size in pixels for the next start (1024 x 768 unless set).
    void setScreenSize(const QSize &size) { m_screenSize = size; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

    // The environment of a program shown on this server: DISPLAY set, the xcb platform.
    QProcessEnvironment environment() const;

    // The mapped windows of a process, by the process number the toolkit stamps on them.
    QList<QRect> visibleWindows(qint64 pid) const;
    // The titles of the same windows.
    QStringList visibleWindowTitles(qint64 pid) const;
    // What the screen shows (through ImageMagick's import); null on failure.
    QImage grabScreen() const;
    // Waits until the process shows at least count windows; false on time-out.
    bool waitForWindows(qint64 pid, int count, int timeoutMs = 20000) const;
    // Input as the window system delivers a person's: the pointer moved to a screen point and
    // a button (1 left, 2 middle, 3 right) clicked there; a key pressed and released, by its
    // X name ("Escape", "Return", "a").
    bool pointerClick(const QPoint &at, int button = 1) const;
    bool keyClick(const QString &key) const;

private:
    QProcess m_server;
    QSize m_screenSize {1024, 768};
    QString m_display;
    QString m_error;
};
