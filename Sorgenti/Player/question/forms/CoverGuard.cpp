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
        // while it builds a question under the cover keeps it for when the cover goes.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
             || reason == Qt::MouseFocusReason)
            && watched->isWidgetType() && covers(static_cast<QWidget *>(watched)))
            m_cover->setFocus(reason);
        return false;
    }
    default:
        return false;
    }
}
