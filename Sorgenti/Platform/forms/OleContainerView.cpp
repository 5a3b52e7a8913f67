/*
 * Draws a grey frame and, inside it, a few centred lines that stand in for an embedded object. The
 * lines are gathered afresh at each paint, so a changed title shows once the control is repainted.
 */
#include "OleContainerView.h"

#include <QPainter>

OleContainerView::OleContainerView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

QStringList OleContainerView::shownLines() const
{
    QStringList lines;
    const QString caption = window() ? window()->windowTitle() : QString();
    if (!caption.isEmpty())
        lines << caption;
    if (m_container.HasObject())
        lines << m_container.SourceTitle();
    // Added without condition, so the list is never empty and its last line is this sentence, as
    // the painting relies on.
    lines << QStringLiteral("Questo oggetto non può essere visualizzato su questo sistema.");
    return lines;
}

void OleContainerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QStringList lines = shownLines();
    QFont bold = font();
    bold.setBold(true);
    const QRect area = rect().adjusted(8, 8, -8, -8);
    QRect used;
    int top = area.top();
    for (int i = 0; i < lines.size(); ++i) {
        // Of three lines the first is bold and the last grey; a sentence standing alone is grey
        // but not bold.
        p.setFont(i == 0 && lines.size() > 1 ? bold : font());
        p.setPen(i == lines.size() - 1 ? QColor(96, 96, 96) : palette().color(QPalette::Text));
        const QRect band(area.left(), top, area.width(), area.bottom() - top);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.at(i), &used);
        // The next line starts below the height really used, so a wrapped line pushes the others
        // down.
        top = used.bottom() + 6;
    }
}
