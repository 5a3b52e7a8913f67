/*
 * Checks how AnimatedPicture loads, plays and stops a GIF, and what it holds after a file it
 * refuses. The tests encode small frames of one flat colour, write the bytes into a shared
 * temporary folder, load that file and read one pixel of the shown pixmap to tell which frame is
 * up. Loop counts other than endless are patched into the encoded bytes before they are written.
 */
#include "Platform/forms/AnimatedPicture.h"
#include "shell/tools/GifWriter.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One colour fills the whole frame, so a single pixel identifies it; 12 by 8 is the size the
// playing test expects back.
QImage flat(QColor colour)
{
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The colour of the frame the picture shows.
QColor shownColour(const AnimatedPicture &picture)
{
    // Pixel (3, 3) lies inside the 12 by 8 frames. With no pixmap to read, pixelColor gives an
    // invalid colour, which equals none of the frame colours.
    return picture.pixmap().toImage().pixelColor(3, 3);
}

// Our writer's animations loop for ever; a file without the looping block is shown once, one
// with a count of n is shown n + 1 times.
QByteArray withLoopCount(QByteArray gif, int count)
{
    // The block is 3 bytes of header, the 11 of this name, a size, an id, two bytes of count and a
    // terminator: 19 in all. Counted from the name, the count sits at 11 + 2 = 13, low byte first,
    // so a count of 1 is stored as 1, 0.
    const qsizetype at = gif.indexOf("NETSCAPE2.0");
    Q_ASSERT(at > 3);
    const qsizetype start = at - 3; // extension introducer, label, block size
    if (count < 0) {
        gif.remove(start, 19);
    } else {
        gif[at + 13] = char(count & 0xff);
        gif[at + 14] = char(count >> 8);
    }
    return gif;
}

} // namespace

class TestAnimatedPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void playsTheFramesInTurnForEver()
    {
        const QString path
            = write(QStringLiteral("loop.gif"),
                    EncodeGifAnimation({flat(Qt::red), flat(Qt::green), flat(Qt::blue)}, 20));
        AnimatedPicture picture;
        QVERIFY(picture.LoadFile(path));
        QVERIFY(picture.isLoaded());
        QCOMPARE(picture.size(), QSize(12, 8));
        QCOMPARE(shownColour(picture), QColor(Qt::red));
        QVERIFY(picture.isRunning());
        // These macros process events while they poll, so playback can go on between the checks.
        QTRY_COMPARE(shownColour(picture), QColor(Qt::green));
        QTRY_COMPARE(shownColour(picture), QColor(Qt::blue));
        QTRY_COMPARE(shownColour(picture), QColor(Qt::red)); // from the start again
        QVERIFY(picture.isRunning());

        picture.Stop();
        const int stopped = picture.currentFrame();
        QTest::qWait(80);
        QCOMPARE(picture.currentFrame(), stopped);
        picture.Start();
        QTRY_VERIFY(picture.currentFrame() != stopped);
    }

    void playsAsOftenAsTheFileSays_data()
    {
        QTest::addColumn<int>("loopCount");
        QTest::addColumn<int>("showings");
        QTest::newRow("no looping block: once") << -1 << 1;
        QTest::newRow("one repeat: twice") << 1 << 2;
    }

    void playsAsOftenAsTheFileSays()
    {
        QFETCH(int, loopCount);
        QFETCH(int, showings);
        const QByteArray gif
            = withLoopCount(EncodeGifAnimation({flat(Qt::red), flat(Qt::green)}, 20), loopCount);
        AnimatedPicture picture;
        QVERIFY(picture.LoadFile(write(QStringLiteral("counted.gif"), gif)));
        // Counts changes to green, not polls that see green, as several polls may meet the same
        // frame. With a loop count of 1 the colours go red, green, red, green, which makes 2. The
        // 5000 ms limit ends the wait if playing never stops, and the check after the loop then
        // fails.
        int greens = 0;
        QColor last = shownColour(picture);
        QElapsedTimer clock;
        clock.start();
        while (picture.isRunning() && clock.elapsed() < 5000) {
            QTest::qWait(5);
            const QColor now = shownColour(picture);
            if (now != last && now == QColor(Qt::green))
                ++greens;
            last = now;
        }
        QVERIFY(!picture.isRunning());
        QCOMPARE(greens, showings);
        QCOMPARE(shownColour(picture), QColor(Qt::green)); // the last frame stays

        picture.Start(); // a played-out animation starts again from its first frame
        QCOMPARE(shownColour(picture), QColor(Qt::red));
        QVERIFY(picture.isRunning());
    }

    void aSingleFrameIsShownStill()
    {
        AnimatedPicture picture;
        QVERIFY(picture.LoadFile(
            write(QStringLiteral("still.gif"), EncodeGifAnimation({flat(Qt::blue)}, 20))));
        QCOMPARE(shownColour(picture), QColor(Qt::blue));
        QVERIFY(!picture.isRunning());
    }

    void aFileThatIsNoAnimationEmptiesThePicture_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("GIF89a, or so it says");
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8);
    }

    void aFileThatIsNoAnimationEmptiesThePicture()
    {
        QFETCH(QByteArray, contents);
        AnimatedPicture picture;
        // A good file goes in first, so that the refused one has frames and a running animation to
        // clear away.
        QVERIFY(picture.LoadFile(write(QStringLiteral("good.gif"),
                                       EncodeGifAnimation({flat(Qt::red), flat(Qt::green)}, 20))));
        // The empty row stands for a file that is not there: its path is never written.
        const QString path = contents.isEmpty() ? m_dir.filePath(QStringLiteral("none.gif"))
                                                : write(QStringLiteral("bad.gif"), contents);
        QVERIFY(!picture.LoadFile(path));
        QVERIFY(!picture.isLoaded());
        QVERIFY(!picture.isRunning());
        QVERIFY(picture.pixmap().isNull());
    }

private:
    QString write(const QString &name, const QByteArray &contents)
    {
        return writeTestFile(m_dir.filePath(name), contents);
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestAnimatedPicture)
#include "tst_animatedpicture.moc"
