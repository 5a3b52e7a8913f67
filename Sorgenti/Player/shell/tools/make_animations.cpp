// Draws the player's own animations into the Reserved folder given as the first argument:
// logo.dat (the toolbar logo), 1.dat (the welcome page), 5.dat (the about box), all GIF, and
// qoplayer.png, the window icon. With a second argument, the program icon for the desktop is
// drawn there too, at each size the icon theme keeps: <size>x<size>/apps/qoplayer.png.

#include "shell/tools/GifWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

const QColor kTeal(0, 122, 138);
const QColor kCyan(0, 214, 226);
const QColor kDeep(0, 78, 92);
const QColor kMatte(239, 239, 239); // the button face the pictures usually sit on

// Blends the soft edges onto the matte, so that the one-bit transparency of GIF leaves no fringe.
QImage flatten(const QImage &drawn)
{
    QImage out(drawn.size(), QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb c = drawn.pixel(x, y);
            const int a = qAlpha(c);
            if (a < 40) {
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            auto mix = [a](int fg, int bg) {
                return (fg * a + bg * (255 - a)) / 255;
            };
            // Quantise lightly so the frames share a small palette.
            auto q = [](int v) {
                return qMin(255, (v + 4) / 8 * 8);
            };
            out.setPixel(x, y,
                         qRgb(q(mix(qRed(c), kMatte.red())), q(mix(qGreen(c), kMatte.green())),
                              q(mix(qBlue(c), kMatte.blue()))));
        }
    }
    return out;
}

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The mark: a ring with a tail, a bright segment running round it.
void drawMark(QPainter &p, QPointF centre, double radius, double width, double sweepDegrees)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(kTeal, width, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    p.setPen(QPen(kCyan, width * 0.62, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, int(-sweepDegrees * 16), 70 * 16);
    const double d = radius * 0.55;
    p.setPen(QPen(kDeep, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x() + d, centre.y() + d),
               QPointF(centre.x() + radius * 1.18, centre.y() + radius * 1.18));
}

QList<QImage> logoFrames(QSize size, int count)
{
    QList<QImage> frames;
    const double radius = qMin(size.width(), size.height()) * 0.33;
    const QPointF centre(size.width() * 0.46, size.height() * 0.45);
    for (int i = 0; i < count; ++i) {
        QImage image = canvas(size);
        QPainter p(&image);
        drawMark(p, centre, radius, radius * 0.36, 360.0 * i / count);
        p.end();
        frames.append(flatten(image));
    }
    return frames;
}

// The welcome page: a tick drawn stroke by stroke into a box, then held.
QList<QImage> welcomeFrames(QSize size)
{
    QList<QImage> frames;
    const int steps = 18;
    for (int i = 0; i <= steps + 8; ++i) {
        QImage image = canvas(size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(size.width() * 0.14, size.height() * 0.14, size.width() * 0.72,
                         size.height() * 0.72);
        p.setPen(QPen(kTeal, size.width() * 0.07));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 6, 6);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.55);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.76);
        tick.lineTo(box.left() + box.width() * 0.82, box.top() + box.height() * 0.26);
        const double share = qMin(1.0, double(i) / steps);
        QPainterPath partial;
        const int n = 40;
        partial.moveTo(tick.pointAtPercent(0));
        for (int k = 1; k <= int(n * share); ++k)
            partial.lineTo(tick.pointAtPercent(double(k) / n));
        p.setPen(QPen(kDeep, size.width() * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (share > 0)
            p.drawPath(partial);
        p.end();
        frames.append(flatten(image));
    }
    return frames;
}

bool write(const QString &folder, const char *name, const QList<QImage> &frames, int delayMs)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (WriteGifAnimation(path, frames, delayMs))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The window icon's mark at any size, drawn at that size rather than scaled, so small icons stay
// sharp.
QImage programIcon(int size)
{
    const double s = size / 64.0;
    QImage icon = canvas(QSize(size, size));
    QPainter p(&icon);
    drawMark(p, QPointF(29 * s, 29 * s), 20 * s, 7.5 * s, 30);
    p.end();
    return icon;
}

bool writeThemeIcons(const QString &folder)
{
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString apps = QDir(folder).filePath(QStringLiteral("%1x%1/apps").arg(size));
        ok = QDir().mkpath(apps) && programIcon(size).save(apps + QStringLiteral("/qoplayer.png"))
            && ok;
    }
    if (!ok)
        std::fprintf(stderr, "cannot write the icons into %s\n", qPrintable(folder));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_animations <Reserved folder> [<icon theme folder>]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    bool ok = write(folder, "logo.dat", logoFrames(QSize(81, 75), 24), 70);
    ok = write(folder, "1.dat", welcomeFrames(QSize(64, 64)), 60) && ok;
    ok = write(folder, "5.dat", logoFrames(QSize(48, 48), 24), 70) && ok;

    ok = programIcon(64).save(QDir(folder).filePath(QStringLiteral("qoplayer.png"))) && ok;
    if (argc == 3)
        ok = writeThemeIcons(QString::fromLocal8Bit(argv[2])) && ok;
    return ok ? 0 : 1;
}
