/*
 * Moves a window to the centre of the full screen area, counting from that screen's own origin; a
 * null form is ignored.
 */
#include "CenterForm.h"

#include <QScreen>
#include <QWidget>

void CenterForm(QWidget *form)
{
    if (!form)
        return;
    const QScreen *screen = form->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = form->frameGeometry().size();
    form->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}
