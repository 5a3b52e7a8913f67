/*
 * Paints a percentage bar by hand in layers: background, gradient fill, frame, then the caption on
 * top. The setters store what they are given and schedule a repaint; the value is limited to 0 to
 * 100 when it is drawn.
 */
#include "CaptionProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

CaptionProgressBar::CaptionProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_start(palette().color(QPalette::Button))
    , m_end(0, 255, 255)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CaptionProgressBar::setValue(int value)
{
    if (m_value == value)
        return;
    m_value = value;
    update();
}

void CaptionProgressBar::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void CaptionProgressBar::setColours(const QColor &start, const QColor &end)
{
    m_start = start;
    m_end = end;
    update();
}

QSize CaptionProgressBar::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 8);
}

QSize CaptionProgressBar::minimumSizeHint() const
{
    return QSize(40, fontMetrics().height() + 8);
}

void CaptionProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect frame = rect();
    p.fillRect(frame, palette().color(QPalette::Base));

    const QRect inner = frame.adjusted(1, 1, -1, -1);
    const int percent = std::clamp(m_value, 0, 100);
    if (percent > 0) {
        // Whole pixels, rounded down: an inner width of 198 at 33 percent fills 65, and 100
        // percent fills all 198.
        const QRect fill(inner.left(), inner.top(), inner.width() * percent / 100, inner.height());
        // The colours span the whole bar, so a growing fill reveals more of the gradient.
        QLinearGradient gradient(inner.topLeft(), inner.topRight());
        gradient.setColorAt(0, m_start);
        gradient.setColorAt(1, m_end);
        p.fillRect(fill, gradient);
    }
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws a pixel beyond the rectangle's width and height, so it is shrunk to
    // keep the right and bottom edges inside the widget.
    p.drawRect(frame.adjusted(0, 0, -1, -1));

    p.setPen(palette().color(QPalette::Text));
    // The 4 is the two pixels of padding on either side, so the elided text fits its rectangle.
    p.drawText(inner.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(m_caption, Qt::ElideRight, inner.width() - 4));
}
