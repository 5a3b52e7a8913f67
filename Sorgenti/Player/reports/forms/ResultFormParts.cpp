#include "ResultFormParts.h"

#include "Platform/Units.h"
#include "core/DrawingHelpers.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Marks a control placed in twips, and a widget that keeps their first device lines.
constexpr char placedInTwips[] = "quoriloPlacedInTwips";
constexpr char keepsFirstLines[] = "quoriloKeepsFirstLines";

// The position, in logical pixels of its parent, nearest to start that keeps its first device
// line once offset (the parent's place in the window) is added.
int keptStart(int offset, int start, double ratio)
{
    return nearestPositionKeepingFirstLine(offset + start, ratio) - offset;
}

// Each time the widget it watches is shown, by then laid out (a tab control's pages too), its
// controls placed in twips are moved where they keep their first device lines.
class FirstLineKeeper final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            KeepFirstDeviceLines(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void PlaceTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                         twipsToPixels(height));
    control->setProperty(placedInTwips, true);
    QWidget *window = control->window();
    if (window != control && !window->property(keepsFirstLines).toBool()) {
        window->setProperty(keepsFirstLines, true);
        window->installEventFilter(new FirstLineKeeper(window));
    }
}

void KeepFirstDeviceLines(QWidget *widget)
{
    // Parents come before their children, so each child is placed from where its parent stands.
    for (QWidget *control : widget->findChildren<QWidget *>()) {
        if (!control->property(placedInTwips).toBool() || control->isWindow())
            continue;
        const QWidget *parent = control->parentWidget();
        const QWidget *window = control->window();
        const QPoint offset = parent == window ? QPoint() : parent->mapTo(window, QPoint());
        const double ratio = control->devicePixelRatioF();
        QRect place = control->geometry();
        place.moveTo(keptStart(offset.x(), place.x(), ratio),
                     keptStart(offset.y(), place.y(), ratio));
        // What fills a frame (a list's or a text box's viewport) begins inside its frame line and
        // ends where the last one begins: that end, too, must keep its first line, or the
        // filling covers the frame's last line.
        const auto *frame = qobject_cast<const QFrame *>(control);
        const int line = frame && frame->frameShape() != QFrame::NoFrame ? frame->frameWidth() : 0;
        if (line > 0) {
            const QPoint origin = offset + place.topLeft();
            place.setWidth(keptStart(origin.x(), place.width() - line, ratio) + line);
            place.setHeight(keptStart(origin.y(), place.height() - line, ratio) + line);
        }
        if (place != control->geometry())
            control->setGeometry(place);
    }
}

void UseSmallFont(QWidget *control)
{
    QFont font = control->font();
    font.setPointSizeF(8);
    control->setFont(font);
}

QPixmap ResultPicture(int resultClass)
{
    constexpr int size = 14;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0, 128, 0), QColor(176, 0, 0), QColor(112, 112, 112)};
    const QColor colour = colours[qBound(0, resultClass, 2)];
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QPen mark(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    switch (resultClass) {
    case 0: {
        QPainterPath tick;
        tick.moveTo(3.5, 7.5);
        tick.lineTo(6, 10);
        tick.lineTo(10.5, 4);
        painter.drawPath(tick);
        break;
    }
    case 1:
        painter.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
        painter.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
        break;
    default:
        painter.drawLine(QPointF(4, 7), QPointF(10, 7));
        break;
    }
    return picture;
}

QLabel *MakeSidePicture(QWidget *parent, int widthTwips, int heightTwips)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Picture3"));
    PlaceTwips(label, 120, 120, widthTwips, heightTwips);
    QImage image(label->size(), QImage::Format_RGB32);
    // Light cyan at the bottom running into white at the top.
    PaintGradient(image, ColourFromValue(0x00FFFF00), Qt::white, -1, 1);
    QPainter painter(&image);
    painter.setPen(QColor(0, 96, 128));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(qMax(10, image.width() / 9));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(6, 6, -6, -6), Qt::AlignTop | Qt::AlignLeft,
                     QStringLiteral("Quorilo\nPlayer"));
    painter.setPen(QColor(0, 128, 160));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.end();
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}

ResultLegend::ResultLegend(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture5"));
    const QString captions[]
        = {QStringLiteral("Esatta"), QStringLiteral("Errata"), QStringLiteral("Nulla")};
    for (int i = 0; i < 3; ++i) {
        Image2[std::size_t(i)] = new QLabel(this);
        Image2[std::size_t(i)]->setObjectName(QStringLiteral("Image2_%1").arg(i));
        Image2[std::size_t(i)]->setPixmap(ResultPicture(i));
        PlaceTwips(Image2[std::size_t(i)], 840 * i, 15, 225, 225);
        auto *caption = new QLabel(captions[i], this);
        UseSmallFont(caption);
        PlaceTwips(caption, 840 * i + 255, 0, 585, 255);
    }
    hide();
}
