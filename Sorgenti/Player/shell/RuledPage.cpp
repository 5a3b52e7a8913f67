/*
 * Places controls and draws two-tone rules on a tab page, from twips measured on the whole tab
 * control.
 */
#include "RuledPage.h"

#include "Platform/Units.h"
#include "reports/forms/ResultFormParts.h"

#include <QPainter>

namespace {

// The height of the tab row and the width of the border the pages of a tab control sit inside.
constexpr int tabRowTwips = 330;
constexpr int borderTwips = 30;

} // namespace

void RuledPage::place(QWidget *control, int left, int top, int width, int height)
{
    // The page starts below the tab row and inside the border: left 150, top 450 becomes 120, 120,
    // with the size unchanged.
    PlaceTwips(control, left - borderTwips, top - tabRowTwips, width, height);
}

void RuledPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Rule &rule : std::as_const(m_rules)) {
        const int y = twipsToPixels(rule.top - tabRowTwips);
        int x0 = twipsToPixels(rule.left - borderTwips);
        if (rule.heading) {
            const int textEnd = rule.heading->x()
                + rule.heading->fontMetrics().horizontalAdvance(
                    rule.heading->property("text").toString());
            // The rule starts 4 pixels after the heading's text, but never left of its own start.
            x0 = qMax(x0, textEnd + 4);
        }
        const int x1 = twipsToPixels(rule.right - borderTwips);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(x0, y, x1, y);
        painter.setPen(Qt::white);
        painter.drawLine(x0, y + 1, x1, y + 1);
    }
}
