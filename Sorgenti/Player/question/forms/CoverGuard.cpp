#include "CoverGuard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

CoverGuard::CoverGuard(QWidget *window, QWidget *cover)
    : QObject(window)
    , m_window(window)
    , m_cover(cover)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool CoverGuard::covers(const QWidget *widget) const
{
    if (!widget || !m_window || !m_cover || m_cover->isHidden())
        return false;
    if (widget == m_cover || m_cover->isAncestorOf(widget))
        return false;
    return widget == m_window || m_window->isAncestorOf(widget);
}

QWidget *CoverGuard::nextTabStop(QWidget *from, bool next) const
{
    QWidget *top = from->window();
    for (QWidget *w = from;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        // The frames that hold the window are passed by too: given the keyboard by Tab, they
        // hand it on to the window's own controls.
        if (!w->isWindow() && w->window() == top && w->isVisibleTo(top) && w->isEnabled()
            && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && !covers(w)
            && !w->isAncestorOf(m_window))
            return w;
    }
}

bool CoverGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return watched->isWidgetType() && covers(static_cast<QWidget *>(watched));
    case QEvent::FocusIn: {
        // Only Tab and the mouse are turned back: a control that the program gives the keyboard
        // while it builds a question under the cover keeps it for when the cover goes. The
        // control turned back never sees the focus, so it shows none (no ring, no caret).
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
        if (!widget || !covers(widget))
            return false;
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            QWidget *to = nextTabStop(widget, reason == Qt::TabFocusReason);
            (to ? to : m_cover.data())->setFocus(reason);
            return true;
        }
        if (reason == Qt::MouseFocusReason) {
            m_cover->setFocus(reason);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
