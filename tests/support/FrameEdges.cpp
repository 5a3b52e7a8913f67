#include "FrameEdges.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <cmath>

namespace {

QString nameOf(const QWidget *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control the window lays out itself: not the inner parts of a scroll area (its viewport,
// scroll bars and what scrolls in it), nor of a tab control or a tab row.
bool isPlacedControl(const QWidget *control, const QWidget *window)
{
    for (const QWidget *up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return false;
    }
    const QWidget *parent = control->parentWidget();
    return parent && control->window() == window && control->isVisibleTo(window)
        && !qobject_cast<const QTabWidget *>(parent) && !parent->inherits("QTabBar");
}

enum class Side { Top, Bottom, Left, Right };

struct Edges
{
    const QImage &shown;
    double ratio;
    int background; // grey level of the window's background

    // Whether one line of device pixels in the band between a side of outer and the same side
    // of inner (logical pixels) runs darker than the background along at least half of the
    // middle three fifths of that side.
    bool shows(const QRect &outer, const QRect &inner, Side side) const
    {
        const bool across = side == Side::Top || side == Side::Bottom;
        const double from = (across ? inner.left() : inner.top()) * ratio;
        const double length = (across ? inner.width() : inner.height()) * ratio;
        const int first = int(std::floor(from + length * 0.2));
        const int last = int(std::ceil(from + length * 0.8)) - 1;
        double bandFrom = 0;
        double bandTo = 0;
        switch (side) {
        case Side::Top:
            bandFrom = outer.top();
            bandTo = inner.top();
            break;
        case Side::Bottom:
            bandFrom = inner.top() + inner.height();
            bandTo = outer.top() + outer.height();
            break;
        case Side::Left:
            bandFrom = outer.left();
            bandTo = inner.left();
            break;
        case Side::Right:
            bandFrom = inner.left() + inner.width();
            bandTo = outer.left() + outer.width();
            break;
        }
        for (int line = int(std::floor(bandFrom * ratio)); line < int(std::ceil(bandTo * ratio));
             ++line) {
            int dark = 0;
            int samples = 0;
            for (int along = first; along <= last; ++along) {
                const QPoint at = across ? QPoint(along, line) : QPoint(line, along);
                if (!shown.rect().contains(at))
                    continue;
                ++samples;
                if (qGray(shown.pixel(at)) <= background - 16)
                    ++dark;
            }
            if (samples > 0 && 2 * dark >= samples)
                return true;
        }
        return false;
    }

    void check(const QWidget *window, const QWidget *control, const QRect &outer,
               const QRect &inner, const QList<Side> &sides, QStringList &missing) const
    {
        static const char *const names[] = {"top", "bottom", "left", "right"};
        for (const Side side : sides) {
            if (!shows(outer, inner, side))
                missing << QStringLiteral("%1 %2 edge (at %3 in %4)")
                               .arg(nameOf(control), QLatin1String(names[int(side)]),
                                    describe(outer), nameOf(window));
        }
    }
};

} // namespace

QStringList ControlsOutsideTheirParents(const QWidget *window)
{
    QStringList outside;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!isPlacedControl(control, window))
            continue;
        const QWidget *parent = control->parentWidget();
        if (!parent->rect().contains(control->geometry()))
            outside << QStringLiteral("%1 (%2 in %3 of %4x%5)")
                           .arg(nameOf(control), describe(control->geometry()), nameOf(parent))
                           .arg(parent->width())
                           .arg(parent->height());
    }
    return outside;
}

QStringList MissingFrameEdges(const QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QImage shown = screen->grabWindow(window->winId()).toImage();
    const Edges edges {shown, shown.devicePixelRatio(),
                       qGray(window->palette().color(QPalette::Window).rgb())};
    QStringList missing;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!isPlacedControl(control, window))
            continue;
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        if (const auto *frame = qobject_cast<const QFrame *>(control)) {
            const QFrame::Shape shape = frame->frameShape();
            // A rule is a line, not a box.
            if (shape == QFrame::NoFrame || shape == QFrame::HLine || shape == QFrame::VLine
                || frame->frameWidth() <= 0)
                continue;
            // A shaded panel draws its lit sides lighter than the background: its dark sides
            // are looked for.
            const bool panel = shape == QFrame::Panel || shape == QFrame::WinPanel;
            const QFrame::Shadow shadow = frame->frameShadow();
            QList<Side> sides {Side::Top, Side::Bottom, Side::Left, Side::Right};
            if (panel && shadow == QFrame::Sunken)
                sides = {Side::Top, Side::Left};
            else if (panel && shadow == QFrame::Raised)
                sides = {Side::Bottom, Side::Right};
            const int width = frame->frameWidth();
            edges.check(window, control, place, place.adjusted(width, width, -width, -width), sides,
                        missing);
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(control)) {
            // The page frame runs down the control's sides and along its foot, between its
            // pages and its own edges; its top is broken by the tabs.
            const QWidget *pages = tabs->findChild<QStackedWidget *>();
            if (!pages)
                continue;
            const QRect inner(pages->mapTo(window, QPoint(0, 0)), pages->size());
            const QRect outer(place.left(), inner.top(), place.width(),
                              place.bottom() + 1 - inner.top());
            edges.check(window, control, outer, inner, {Side::Bottom, Side::Left, Side::Right},
                        missing);
        }
    }
    return missing;
}
