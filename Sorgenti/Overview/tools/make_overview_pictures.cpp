// Draws the pictures of the suite introduction into the folder given as the only argument:
// picture.png (the decorative picture beside the menu, 151 x 234 pixels), editor.png,
// player.png and analysis.png (the 32 x 32 icons of the three programs) and qooverview.png
// (the 48 x 48 window and menu icon).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

const QColor kTeal(0, 122, 138);
const QColor kCyan(0, 214, 226);
const QColor kDeep(0, 78, 92);
const QColor kPaper(250, 250, 246);
const QColor kAmber(242, 170, 40);

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so this fill is what makes the area around an icon
    // transparent.
    image.fill(Qt::transparent);
    return image;
}

// The suite's mark: a ring with a tail, a bright segment on the ring.
void drawMark(QPainter &p, QPointF centre, double radius, double width)
{
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTeal, width, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    p.setPen(QPen(kCyan, width * 0.62, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
    // one runs from 30 to 100 degrees, over the upper right of the ring.
    p.drawArc(ring, 30 * 16, 70 * 16);
    // The tail starts inside the ring and ends outside it: with radius 16 it runs from 8.8 to
    // 18.88 right of and below the centre, that is from about 12.4 to 26.7 along the diagonal.
    const double d = radius * 0.55;
    p.setPen(QPen(kDeep, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x() + d, centre.y() + d),
               QPointF(centre.x() + radius * 1.18, centre.y() + radius * 1.18));
}

// A sheet of a questionnaire: lines of text and three answer boxes, one ticked.
void drawSheet(QPainter &p, const QRectF &sheet)
{
    p.setPen(QPen(kDeep.lighter(150), 1.0));
    p.setBrush(kPaper);
    p.drawRoundedRect(sheet, 3, 3);
    // Positions and sizes inside the sheet are shares of its width and height, so one routine
    // serves both the small icons and the large picture; pen widths stay fixed.
    const double left = sheet.left() + sheet.width() * 0.12;
    const double box = sheet.width() * 0.11;
    for (int row = 0; row < 3; ++row) {
        // For the editor icon, top 2.5 and height 26 put the boxes at 7.7, 14.46 and 21.22.
        const double y = sheet.top() + sheet.height() * (0.2 + 0.26 * row);
        const QRectF square(left, y, box, box);
        p.setPen(QPen(kTeal, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(square);
        if (row == 1) {
            p.setPen(QPen(kAmber, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(square.left() + box * 0.15, square.top() + box * 0.5);
            tick.lineTo(square.left() + box * 0.45, square.bottom() - box * 0.1);
            tick.lineTo(square.right() + box * 0.3, square.top() - box * 0.3);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        p.setPen(QPen(QColor(150, 160, 165), 1.6, Qt::SolidLine, Qt::RoundCap));
        const double lineY = y + box / 2;
        // The last line stops 0.3 of the width before the sheet's edge instead of 0.12, which
        // makes it the shortest.
        p.drawLine(QPointF(left + box * 1.8, lineY),
                   QPointF(sheet.right() - sheet.width() * (row == 2 ? 0.3 : 0.12), lineY));
    }
}

QImage decorativePicture()
{
    const QSize size(151, 234);
    // Unlike in canvas(), no transparent fill is needed: the gradient covers the whole image
    // before anything else is drawn.
    QImage image(size, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, kDeep);
    sky.setColorAt(0.55, kTeal);
    sky.setColorAt(1.0, kCyan.lighter(120));
    p.fillRect(image.rect(), sky);

    // Soft circles in the background.
    for (int i = 0; i < 7; ++i) {
        // The radii cycle through 14, 23 and 32. The remainder scatters the centres over the
        // width, at x = 20, 67, 114, 41, 88, 135 and 62, while y grows by 31 each time.
        const double r = 14 + 9 * (i % 3);
        const QPointF c(20 + std::fmod(i * 47.0, 120.0), 18 + i * 31.0);
        QRadialGradient glow(c, r);
        glow.setColorAt(0.0, QColor(255, 255, 255, 60));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r, r);
    }

    // Two sheets, the back one turned a little.
    p.save();
    // The sheet's rectangle lies around the origin, so moving the origin first and turning next
    // rotates it nearly in place; a negative angle turns it counter-clockwise.
    p.translate(78, 118);
    p.rotate(-9);
    drawSheet(p, QRectF(-48, -62, 92, 118));
    // Without this, the next translate and rotate would add to the present ones.
    p.restore();
    p.save();
    p.translate(72, 132);
    p.rotate(5);
    drawSheet(p, QRectF(-44, -56, 88, 112));
    p.restore();

    // The mark over the sheets, on a light disc.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawEllipse(QPointF(104, 44), 28, 28);
    // The mark sits two pixels up and left of the disc's centre to leave room for its tail, whose
    // end at about (120.9, 60.9) still lies on the disc.
    drawMark(p, QPointF(102, 42), 16, 6);

    p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen centred on half coordinates covers exactly the outermost pixels, here
    // columns 0 and 150.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return image;
}

// The editor: a sheet with a pencil across it.
QImage editorIcon()
{
    QImage image = canvas(QSize(32, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p, QRectF(3.5, 2.5, 20, 26));
    // The pencil is drawn upright around its own origin and turned 40 degrees clockwise: its tip
    // at (0, 11) lands near (13.9, 25.4), on the lower part of the sheet.
    p.translate(21, 17);
    p.rotate(40);
    p.setPen(QPen(kDeep, 1.0));
    p.setBrush(kAmber);
    p.drawRect(QRectF(-3, -12, 6, 18));
    QPainterPath point;
    point.moveTo(-3, 6);
    point.lineTo(3, 6);
    point.lineTo(0, 11);
    point.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(point);
    p.setBrush(kDeep);
    p.drawEllipse(QPointF(0, 10), 1.0, 1.0);
    return image;
}

// The player: a screen with the play sign.
QImage playerIcon()
{
    QImage image = canvas(QSize(32, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDeep, 1.2));
    QLinearGradient screen(0, 3, 0, 24);
    screen.setColorAt(0.0, kTeal.lighter(130));
    screen.setColorAt(1.0, kDeep);
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(2.5, 3.5, 27, 20), 3, 3);
    p.setBrush(kDeep);
    p.drawRect(QRectF(12.5, 23.5, 7, 3));
    p.drawRoundedRect(QRectF(8.5, 26.5, 15, 3), 1.5, 1.5);
    QPainterPath play;
    play.moveTo(12.5, 8.5);
    play.lineTo(21.5, 13.5);
    play.lineTo(12.5, 18.5);
    play.closeSubpath();
    p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kAmber);
    p.drawPath(play);
    return image;
}

// Analysis: a bar chart with a trend line.
QImage analysisIcon()
{
    QImage image = canvas(QSize(32, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDeep.lighter(150), 1.0));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 3, 3);
    const double heights[] = {8, 14, 11, 20};
    for (int i = 0; i < 4; ++i) {
        // The bars share the baseline 27.5 and grow upwards: the last, i = 3, spans x 23.5 to 27.5
        // and has its top at y 7.5.
        const QRectF bar(5.5 + i * 6, 27.5 - heights[i], 4, heights[i]);
        p.setPen(QPen(kDeep, 1.0));
        p.setBrush(i == 3 ? kAmber : kTeal);
        p.drawRect(bar);
    }
    p.setPen(QPen(kDeep, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath trend;
    // The points lie 3.5 above the tops of the four bars, so new heights need new points: the
    // first bar's top is 19.5 and the line starts at 16.
    trend.moveTo(6, 16);
    trend.lineTo(13, 10);
    trend.lineTo(19, 13);
    trend.lineTo(27, 4);
    p.drawPath(trend);
    return image;
}

QImage programIcon()
{
    QImage image = canvas(QSize(48, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p, QRectF(4.5, 4.5, 30, 39));
    p.setPen(Qt::NoPen);
    // Nearly opaque and painted after the sheet, so the mark stands out from the lines beneath it.
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(33, 30), 13, 13);
    drawMark(p, QPointF(32, 29), 8, 3.5);
    return image;
}

} // namespace

// Exits with 2 for a wrong call, 1 when the folder or a picture cannot be written, and 0 once all
// are saved. Pictures saved before a failure stay in the folder.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_overview_pictures <folder>\n");
        return 2;
    }
    // Must come before QGuiApplication, which picks its platform plugin when constructed; with
    // this one the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_overview_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {{"picture.png", decorativePicture()},
                    {"editor.png", editorIcon()},
                    {"player.png", playerIcon()},
                    {"analysis.png", analysisIcon()},
                    {"qooverview.png", programIcon()}};
    for (const auto &picture : pictures) {
        const QString path = folder.filePath(QLatin1String(picture.name));
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "make_overview_pictures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
