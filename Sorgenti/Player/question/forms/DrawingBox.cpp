/*
 * Keeps a drawing in an off-screen image and shows it through the widget's paint event. Drawing
 * calls go through image(), which first fits the image to the box, and then ask for a repaint;
 * paintEvent only copies the result. Mouse events go to the owner as signals and are not acted on
 * here.
 */
#include "DrawingBox.h"

#include "core/DrawingHelpers.h"

#include "TwipsGeometry.h"

#include "engine/QuestionHeaderLayout.h"

#include <QMouseEvent>
#include <QPainter>

void drawHeaderLine(QImage &image, const HeaderLine &line)
{
    if (image.isNull())
        return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(line.white ? QColor(Qt::white) : QColor(128, 128, 128), 0));
    p.drawLine(QPoint(nearestPixel(line.from.x()), nearestPixel(line.from.y())),
               QPoint(nearestPixel(line.to.x()), nearestPixel(line.to.y())));
}

DrawingBox::DrawingBox(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent fills the whole box itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingBox::setBackColour(const QColor &colour)
{
    // Pixels already kept stay as they are; the new colour serves the next clear() and the area a
    // resize adds.
    m_back = colour;
    update();
}

QImage &DrawingBox::image()
{
    if (m_image.size() != size()) {
        // At least 1 x 1, since a box without width or height would give a null image, on which no
        // painter can start.
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(m_back);
        if (!m_image.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_image);
        }
        m_image = grown;
    }
    return m_image;
}

void DrawingBox::clear()
{
    image().fill(m_back);
    update();
}

void DrawingBox::drawLine(const HeaderLine &line)
{
    drawHeaderLine(image(), line);
    update();
}

void DrawingBox::drawBevel(const QRect &controlTwips)
{
    QPainter p(&image());
    DrawBevel(p, controlTwips);
    p.end();
    update();
}

void DrawingBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);
}

void DrawingBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    image();
}

void DrawingBox::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event);
}

void DrawingBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event);
}

void DrawingBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event);
}

void DrawingBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked();
}
