#include "ResultFormParts.h"

#include "Platform/Units.h"
#include "core/DrawingHelpers.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

void PlaceTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                         twipsToPixels(height));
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

QLabel *MakeSidePicture(QWidget *parent, int heightTwips)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Picture3"));
    PlaceTwips(label, 120, 120, 2295, heightTwips);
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
