/*
 * Checks the GIF encoder by decoding its output with Qt's GIF reader and comparing pixels. The
 * helpers build single-colour pictures and turn the encoded bytes back into ARGB32 frames, so both
 * sides of a comparison have the same format. Small pictures cover colours, transparency and the
 * frame count, a noisy one the compression, and one with thousands of colours the reduction to a
 * palette. The last test covers an empty frame list and a path that cannot be written.
 */
#include "shell/tools/GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the decoded frames in file order. A null image ends the loop, whether the reader ran out
// of frames or met bad data, so the callers check the frame count as well.
QList<QImage> readAll(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    while (true) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        frames.append(frame.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

QImage flat(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT

private slots:
    void framesAndColoursSurviveARoundTrip()
    {
        QImage first = flat(QSize(20, 10), Qt::red);
        first.setPixel(3, 4, qRgb(0, 0, 255));
        QImage second = flat(QSize(20, 10), Qt::transparent);
        second.setPixel(19, 9, qRgb(0, 255, 0));
        const QByteArray gif = EncodeGifAnimation({first, second}, 100);
        QVERIFY(gif.startsWith("GIF89a"));
        QVERIFY(gif.contains("NETSCAPE2.0"));

        const QList<QImage> frames = readAll(gif);
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).size(), QSize(20, 10));
        QCOMPARE(frames.at(0).pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(frames.at(0).pixel(3, 4), qRgb(0, 0, 255));
        QCOMPARE(qAlpha(frames.at(1).pixel(0, 0)), 0);
        QCOMPARE(frames.at(1).pixel(19, 9), qRgb(0, 255, 0));
    }

    // Enough varied pixels to fill the code table several times: the code widths and the
    // table resets must stay in step with the reader.
    void aLargeNoisyPictureDecodesExactly()
    {
        QImage image(301, 157, QImage::Format_ARGB32);
        quint32 seed = 12345;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                // A colour depends on v alone and v stays in 0 to 199, so at most 200 colours
                // occur. They fit a GIF palette of 256 entries, which is why the picture can be
                // compared exactly.
                const int v = int((seed >> 16) % 200);
                image.setPixel(x, y, qRgb(v, 255 - v, (v * 7) % 256));
            }
        }
        const QList<QImage> frames = readAll(EncodeGifAnimation({image}, 50));
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.at(0), image);
    }

    void manyColoursAreMappedNotLost()
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        // These are 64 * 64 = 4096 different colours against a palette of 256, so only nearness
        // can be asked for. The corner is (252, 252, 128) before encoding.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        const QList<QImage> frames = readAll(EncodeGifAnimation({image}, 50));
        QCOMPARE(frames.size(), 1);
        const QRgb corner = frames.at(0).pixel(63, 63);
        QVERIFY(qRed(corner) > 200 && qGreen(corner) > 200);
        QVERIFY(qAbs(qBlue(corner) - 128) < 40);
    }

    void noFrameWritesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(EncodeGifAnimation({}, 10).isEmpty());
        QVERIFY(!WriteGifAnimation(dir.filePath(QStringLiteral("a.gif")), {}, 10));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.gif"))));
        // The parent folder does not exist, so a valid frame still has to end in false.
        QVERIFY(!WriteGifAnimation(dir.filePath(QStringLiteral("missing/a.gif")),
                                   {flat(QSize(2, 2), Qt::red)}, 10));
    }
};

QTEST_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
