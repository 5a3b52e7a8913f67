#include "ClockLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The caption's widest look in a font: every digit as the font's widest digit, since
// proportional fonts give "1" less room than "0".
int widestAdvance(const QString &caption, const QFont &font)
{
    const QFontMetrics metrics(font);
    QChar widest = u'0';
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString shown = caption;
    for (QChar &c : shown) {
        if (c.isDigit())
            c = widest;
    }
    return metrics.horizontalAdvance(shown);
}

} // namespace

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

QSize ClockLabel::sizeHint() const
{
    // QLabel's hint covers the caption as drawn now, with margins and frame; the widest form in
    // the regular and the bold font may need more.
    QSize hint = QLabel::sizeHint();
    QFont regular = font();
    regular.setBold(false);
    QFont bold = font();
    bold.setBold(true);
    const int needed = std::max(widestAdvance(text(), regular), widestAdvance(text(), bold));
    hint.rwidth() += std::max(0, needed - fontMetrics().horizontalAdvance(text()));
    return hint;
}

QSize ClockLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ClockLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        emit resized(event->size().width());
}
