/*
 * Paints one picture scaled and shifted inside a widget and passes mouse events on as plain
 * numbers. The setters store picture, zoom and offsets and only ask for a repaint; paintEvent
 * reads them when it runs, so several changes in a row can share one paint. Zoom stays between 1
 * and 1000 percent, so the divisions by it never meet zero.
 */
#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The codes add up: left and right held together give 3. Press and release pass the one button
// that changed, a move passes those held.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle or old
    // pixels stay around a small picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetPicture(const QImage &picture)
{
    m_picture = picture;
    m_offsetX = 0;
    m_offsetY = 0;
    update();
}

bool ImageView::CutOut(const QRect &source)
{
    if (source.width() <= 0 || source.height() <= 0)
        return false;
    SetPicture(m_picture.copy(source));
    return true;
}

void ImageView::SetZoom(int percent)
{
    m_zoom = qBound(1, percent, 1000);
    update();
}

void ImageView::SetViewOffsetX(int pixels)
{
    m_offsetX = qMax(0, pixels);
    update();
}

void ImageView::SetViewOffsetY(int pixels)
{
    m_offsetY = qMax(0, pixels);
    update();
}

int ImageView::VisibleWidth() const
{
    // 300 view pixels show 150 picture pixels at 200 percent and 600 at 50.
    return width() * 100 / m_zoom;
}

int ImageView::VisibleHeight() const
{
    return height() * 100 / m_zoom;
}

void ImageView::SetDragPointer(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (m_picture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom != 100);
    p.scale(m_zoom / 100.0, m_zoom / 100.0);
    // Drawn inside the scaling, the offset counts picture pixels: 10 at 200 percent moves the
    // picture by 20 view pixels.
    p.drawImage(QPoint(-m_offsetX, -m_offsetY), m_picture);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
}
