#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The program's loaded windows in their order of loading: some steps walk them from the first or
// the last loaded, or pick them by name. A window is loaded from add() until it is unloaded or
// destroyed. Unloading takes it off the list at once and deletes it later, so a window may be
// unloaded from inside one of its own handlers.
class WindowRegistry final : public QObject
{
    Q_OBJECT

public:
    void add(QWidget *window);
    bool isLoaded(const QObject *window) const;
    // Loaded windows, first loaded first.
    QList<QWidget *> windows() const;

    // Hides the window, tells windowUnloaded and deletes it once control is back in the event
    // loop. Unloading a window that is not loaded does nothing.
    void unload(QWidget *window);

    // The object windows (named "ObjectWindow...") follow the main window when it is minimised
    // or maximised; restoring the main window to its normal size leaves them as they are.
    void followMainWindow(bool minimised, bool maximised);

signals:
    // A window left the list, unloaded or destroyed. It is still a whole window when unloaded;
    // when destroyed only its QObject part and its dynamic properties are left to read.
    void windowUnloaded(QObject *window);

private:
    void forget(QObject *window);

    QList<QPointer<QWidget>> m_windows;
    QList<QObject *> m_tracked;
};

WindowRegistry &AppWindows();
