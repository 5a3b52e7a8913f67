#include "ClockLabel.h"

#include <QResizeEvent>

ClockLabel::ClockLabel(QWidget *parent)
    : QLabel(QStringLiteral("00:00"), parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setMargin(2);
}

void ClockLabel::setAlternateStyle(bool alternate)
{
    m_alternate = alternate;
    QFont f = font();
    f.setBold(alternate);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText,
                 alternate ? QColor(192, 0, 0) : QPalette().color(QPalette::WindowText));
    setPalette(pal);
}

void ClockLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        emit resized(event->size().width());
}
