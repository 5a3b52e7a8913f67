/*
 * Keeps the list of loaded windows and announces when one leaves it. A window leaves through
 * unload, which deletes it later, or by being destroyed, which reaches forget through the signal
 * connected in add. m_windows holds what is loaded, while m_tracked remembers which windows
 * already have that connection.
 */
#include "WindowRegistry.h"

#include <QWidget>

void WindowRegistry::add(QWidget *window)
{
    if (!window || isLoaded(window))
        return;
    m_windows.append(window);
    // A window added again between its unload and its deletion is still in m_tracked, so it does
    // not get a second connection.
    if (!m_tracked.contains(window)) {
        m_tracked.append(window);
        connect(window, &QObject::destroyed, this, [this](QObject *gone) { forget(gone); });
    }
}

bool WindowRegistry::isLoaded(const QObject *window) const
{
    for (const QPointer<QWidget> &w : m_windows) {
        if (w && w.data() == window)
            return true;
    }
    return false;
}

QList<QWidget *> WindowRegistry::windows() const
{
    QList<QWidget *> loaded;
    for (const QPointer<QWidget> &w : m_windows) {
        if (w)
            loaded.append(w.data());
    }
    return loaded;
}

void WindowRegistry::unload(QWidget *window)
{
    if (!window || !isLoaded(window))
        return;
    // Leaving the list comes first, so a nested unload from a windowUnloaded handler returns at
    // once, and forget later finds no match to announce.
    m_windows.removeIf([window](const QPointer<QWidget> &w) { return !w || w.data() == window; });
    window->hide();
    emit windowUnloaded(window);
    window->deleteLater();
}

void WindowRegistry::forget(QObject *window)
{
    m_tracked.removeAll(window);
    bool wasLoaded = false;
    m_windows.removeIf([window, &wasLoaded](const QPointer<QWidget> &w) {
        // A QPointer is already null while its object's destroyed signal runs.
        const bool match = !w || static_cast<QObject *>(w.data()) == window;
        wasLoaded = wasLoaded || match;
        return match;
    });
    if (wasLoaded)
        emit windowUnloaded(window);
}

void WindowRegistry::followMainWindow(bool minimised, bool maximised)
{
    if (!minimised && !maximised)
        return;
    for (QWidget *w : windows()) {
        // Hidden windows are skipped because either show call would bring them up.
        if (!w->isVisible() && !w->isMinimized())
            continue;
        if (!w->objectName().startsWith(u"ObjectWindow"))
            continue;
        if (minimised)
            w->showMinimized();
        else
            w->showNormal();
    }
}

WindowRegistry &AppWindows()
{
    static WindowRegistry registry;
    return registry;
}
