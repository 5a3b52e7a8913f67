/*
 * Shows a picture in a scrolling area, shrunk to fit and then multiplied by a zoom. A new picture
 * is laid out at once, but setZoom only stores its value, which shows after the next RePosition.
 * Wheel and keys with Ctrl merely request a zoom step through signals and leave the zoom itself
 * unchanged.
 */
#include "PictureScroller.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

PictureScroller::PictureScroller(QWidget *parent)
    : QScrollArea(parent)
    , m_view(new QLabel)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_view);
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureScroller::setPicture(const QImage &picture)
{
    m_picture = picture;
    RePosition(0);
}

void PictureScroller::setZoom(int percent)
{
    m_zoom = qBound(10, percent, 800);
}

QSize PictureScroller::shownSize() const
{
    if (m_picture.isNull())
        return QSize();
    QSize fitted = m_picture.size();
    // The size without scroll bars, so the fit does not depend on whether they are showing now.
    const QSize frame = maximumViewportSize();
    if (fitted.width() > frame.width() || fitted.height() > frame.height())
        fitted.scale(frame, Qt::KeepAspectRatio);
    // A 1600x900 picture in a 400x300 frame fits as 400x225 and shows as 800x450 at 200 percent. A
    // smaller picture is not enlarged to fit. At least one pixel remains each way.
    return (QSizeF(fitted) * (m_zoom / 100.0)).toSize().expandedTo(QSize(1, 1));
}

void PictureScroller::RePosition(int mode)
{
    if (m_picture.isNull()) {
        m_view->clear();
        m_view->resize(0, 0);
        return;
    }
    const QSize size = shownSize();
    m_view->setPixmap(QPixmap::fromImage(
        m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The area does not resize its widget, so the label must take the picture's size for the
    // scroll ranges to be right.
    m_view->resize(size);
    // Other modes leave the scroll bars where they are, within the new range.
    if (mode == 5) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
}

void PictureScroller::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        emit zoomInRequested();
    else if (event->angleDelta().y() < 0)
        emit zoomOutRequested();
    event->accept();
}

void PictureScroller::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Equal counts as plus because many keyboards have both on one key, with plus needing
        // Shift.
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            emit zoomInRequested();
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            emit zoomOutRequested();
            return;
        }
    }
    QScrollArea::keyPressEvent(event);
}
