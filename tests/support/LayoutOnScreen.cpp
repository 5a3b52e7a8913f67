#include "LayoutOnScreen.h"

#include "PrivateDisplay.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QColor shadowGrey(128, 128, 128);

bool isWhite(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

bool isBlack(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::black);
}

} // namespace

QImage grabClientArea(const QWidget *window)
{
    return grabScreenArea(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

QRect onScreen(const QRect &inWindow, const QImage &client, const QWidget *window)
{
    const double scale = double(client.width()) / window->width();
    const auto at = [scale](int pixels) {
        return int(std::lround(pixels * scale));
    };
    return QRect(QPoint(at(inWindow.left()), at(inWindow.top())),
                 QPoint(at(inWindow.right() + 1) - 1, at(inWindow.bottom() + 1) - 1));
}

RowMargins buttonRowMargins(const QWidget *window, const QImage &client)
{
    // The separator: the row with the longest run of the shadow grey.
    int lineRow = -1;
    int lineStart = 0;
    int lineEnd = -1;
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            if (client.pixelColor(x, y) != shadowGrey)
                continue;
            int end = x;
            while (end + 1 < client.width() && client.pixelColor(end + 1, y) == shadowGrey)
                ++end;
            if (end - x > lineEnd - lineStart) {
                lineRow = y;
                lineStart = x;
                lineEnd = end;
            }
            x = end;
        }
    }
    if (lineRow < 0)
        return {};
    int left = lineStart;
    int right = lineEnd;
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        const QRect place
            = onScreen(QRect(button->mapTo(window, QPoint(0, 0)), button->size()), client, window);
        if (place.top() <= lineRow)
            continue;
        left = std::min(left, place.left());
        right = std::max(right, place.right());
    }
    return {left, client.width() - 1 - right};
}

QString frameCornerGap(const QImage &client, const QRect &box)
{
    // The frame's black line left of the box, found from the box's middle going left over white.
    const int middle = box.center().y();
    int x = box.center().x();
    while (x > 0 && isWhite(client, x, middle))
        --x;
    if (!isBlack(client, x, middle))
        return QStringLiteral("no black frame line left of the box's white at (%1, %2)")
            .arg(x)
            .arg(middle);
    // Up that line to its corner, where the top line starts.
    int y = middle;
    while (y > 0 && isBlack(client, x, y - 1))
        --y;
    if (!isBlack(client, x + 1, y))
        return QStringLiteral("the frame's top line does not start at its corner (%1, %2)")
            .arg(x)
            .arg(y);
    // Inside the corner the box's own white, with nothing of the window between.
    if (!isWhite(client, x + 1, y + 1))
        return QStringLiteral("at (%1, %2), inside the frame's corner, the screen shows %3, not "
                              "the box's white")
            .arg(x + 1)
            .arg(y + 1)
            .arg(client.pixelColor(x + 1, y + 1).name());
    return {};
}

QStringList missingBorderLines(const QImage &client, const QWidget *picture)
{
    // How much darker, in grey levels, a line is than what lies either side of it.
    constexpr int step = 48;
    const QWidget *window = picture->window();
    const int background = qGray(window->palette().color(QPalette::Window).rgb());
    const QRect place
        = onScreen(QRect(picture->mapTo(window, QPoint(0, 0)), picture->size()), client, window);
    enum Side { Top, Bottom, Left, Right };
    static const char *const names[] = {"top", "bottom", "left", "right"};
    // The point `along` the side, `in` pixels inside the picture's outermost line there (a
    // negative `in` is outside the picture).
    const auto point = [&place](Side side, int in, int along) {
        switch (side) {
        case Top:
            return QPoint(along, place.top() + in);
        case Bottom:
            return QPoint(along, place.bottom() - in);
        case Left:
            return QPoint(place.left() + in, along);
        case Right:
            break;
        }
        return QPoint(place.right() - in, along);
    };
    // Whether the line `in` pixels inside the side is there darker than the picture inside it
    // and than the window.
    const auto stands = [&](Side side, int in, int along) {
        const QPoint at = point(side, in, along);
        const QPoint inside = point(side, in + 3, along);
        if (!client.rect().contains(at) || !client.rect().contains(inside))
            return false;
        const int line = qGray(client.pixel(at));
        return line + step <= qGray(client.pixel(inside)) && line + step <= background;
    };
    QStringList missing;
    for (const Side side : {Top, Bottom, Left, Right}) {
        const bool across = side == Top || side == Bottom;
        const int first = (across ? place.left() : place.top()) + 2;
        const int last = (across ? place.right() : place.bottom()) - 2;
        // How far along the best of the three lines runs whole.
        int reached = first;
        for (int in = -1; in <= 1; ++in) {
            int along = first;
            while (along <= last && stands(side, in, along))
                ++along;
            reached = std::max(reached, along);
        }
        if (reached <= last)
            missing << QStringLiteral("%1 edge line of %2 (broken at %3 %4 of %5,%6 %7x%8 on "
                                      "the screen)")
                           .arg(QLatin1String(names[side]), picture->objectName(),
                                QLatin1String(across ? "x" : "y"))
                           .arg(reached)
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height());
    }
    return missing;
}
