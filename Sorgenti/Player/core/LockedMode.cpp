#include "LockedMode.h"

#include "MainWindowSurface.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// Watches the main window while locked and puts it back whenever it is shrunk, moved behind or
// left. The repair is deferred: a window must not change its state inside its own event.
class LockWatch final : public QObject
{
public:
    LockWatch(QObject *target, QWindow *window)
        : QObject(target)
        , m_target(target)
        , m_window(window)
    {
        // Every object's events: the main window's, and the other windows' as they are shown.
        qApp->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        scheduleRepair();
                });
        if (window)
            m_hadStaysOnTop = window->flags().testFlag(Qt::WindowStaysOnTopHint);
        repair();
    }

    ~LockWatch() override
    {
        qApp->removeEventFilter(this);
        if (!m_window)
            return;
        m_window->setKeyboardGrabEnabled(false);
        if (!m_hadStaysOnTop)
            m_window->setFlag(Qt::WindowStaysOnTopHint, false);
        // The main window lives maximised.
        m_window->setWindowStates(Qt::WindowMaximized);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_target && watched != m_window) {
            if (event->type() == QEvent::Show)
                if (auto *shown = qobject_cast<QWindow *>(watched))
                    keepInFront(*shown);
            return QObject::eventFilter(watched, event);
        }
        switch (event->type()) {
        case QEvent::WindowDeactivate:
            // Another window took the keyboard: take it back with the focus.
            m_grabbed = false;
            scheduleRepair();
            break;
        case QEvent::WindowStateChange:
        case QEvent::Hide:
        case QEvent::Resize:
            scheduleRepair();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Full screen and on top, the main window covers every window it does not own: a box or a
    // window of the program's shown without an owner (the end of a test, a hint's object)
    // would open behind it, out of the respondent's reach. Each is owned by the main window
    // here, as it is shown and before the window system maps it, and so stands in front.
    void keepInFront(QWindow &shown)
    {
        if (!m_window || &shown == m_window.data() || !shown.isTopLevel()
            || shown.transientParent())
            return;
        if (shown.type() == Qt::Dialog || shown.type() == Qt::Tool)
            shown.setTransientParent(m_window);
    }

    void scheduleRepair()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            repair();
        });
    }

    void repair()
    {
        if (!m_window)
            return;
        if (!m_window->flags().testFlag(Qt::WindowStaysOnTopHint))
            m_window->setFlag(Qt::WindowStaysOnTopHint, true);
        if (m_window->windowStates() != Qt::WindowFullScreen)
            m_window->setWindowStates(Qt::WindowFullScreen);
        if (!m_window->isVisible())
            m_window->setVisible(true);
        m_window->raise();
        m_window->requestActivate();
        if (!m_grabbed)
            m_grabbed = m_window->setKeyboardGrabEnabled(true);
    }

    QPointer<QObject> m_target;
    QPointer<QWindow> m_window;
    bool m_hadStaysOnTop = false;
    bool m_pending = false;
    bool m_grabbed = false;
};

QPointer<LockWatch> g_watch;

} // namespace

void SetSystemLock(MainWindowSurface &window, bool lockOn)
{
    if (lockOn) {
        if (!g_watch && window.eventTarget())
            g_watch = new LockWatch(window.eventTarget(), window.windowHandle());
        return;
    }
    delete g_watch.data();
}

void SetSystemLock(bool lockOn)
{
    if (MainWindowSurface *window = MainWindow())
        SetSystemLock(*window, lockOn);
    else if (!lockOn)
        delete g_watch.data();
}

bool IsSystemLocked()
{
    return !g_watch.isNull();
}
