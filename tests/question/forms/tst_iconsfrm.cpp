/*
 * Checks the small pictures drawn for answer boxes and image markers, which static functions hand
 * out by set number. One test walks through each kind of picture up to and past its last set, and
 * another compares pictures that a user must be able to tell apart. The tests share no state and
 * can run in any order. On request the second one also paints the pictures onto one sheet for
 * checking by eye.
 */
#include "question/forms/IconsFrm.h"

#include "support/TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

class TestIconsFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // Every set has its picture at 16 x 16 but the last of each kind, which has none, as has a
    // number outside the sets.
    void setsAndTheirPictures_data()
    {
        // The kind is an index into the list of functions in setsAndTheirPictures(), so rows and
        // list must keep the same order.
        QTest::addColumn<int>("kind");
        // Counts the last set too, the one without a picture: with 14, sets 0 to 12 have a picture
        // and set 13 is null.
        QTest::addColumn<int>("count");
        QTest::newRow("choice, clear") << 0 << 14;
        QTest::newRow("choice, marked") << 1 << 14;
        QTest::newRow("true, clear") << 2 << 7;
        QTest::newRow("true, marked") << 3 << 7;
        QTest::newRow("false, clear") << 4 << 7;
        QTest::newRow("false, marked") << 5 << 7;
        QTest::newRow("markers") << 6 << 23;
    }
    void setsAndTheirPictures()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        const QList<std::function<QPixmap(int)>> images {
            IconsFrm::Image2a, IconsFrm::Image2b, IconsFrm::Image1a, IconsFrm::Image1b,
            IconsFrm::Image1c, IconsFrm::Image1d, IconsFrm::Image3a};
        const auto image = images.at(kind);
        for (int n = 0; n < count - 1; ++n) {
            const QPixmap picture = image(n);
            QVERIFY2(!picture.isNull(), qPrintable(QString::number(n)));
            QCOMPARE(picture.size(), QSize(16, 16));
        }
        // Three edges: the empty last set, the first number past it and a negative one. Each must
        // give a null pixmap.
        QVERIFY(image(count - 1).isNull());
        QVERIFY(image(count).isNull());
        QVERIFY(image(-1).isNull());
    }

    // The marked box differs from the clear one, and the true box from the false one.
    void marksAreTellable()
    {
        // Sets 0 to 5 are the ones with a picture in the true/false kinds, whose count is 7. Set 6
        // would compare two null images, which are equal, and fail.
        for (int set = 0; set < 6; ++set) {
            QVERIFY(IconsFrm::Image2a(set).toImage() != IconsFrm::Image2b(set).toImage());
            QVERIFY(IconsFrm::Image1a(set).toImage() != IconsFrm::Image1b(set).toImage());
            QVERIFY(IconsFrm::Image1a(set).toImage() != IconsFrm::Image1c(set).toImage());
            QVERIFY(IconsFrm::Image1c(set).toImage() != IconsFrm::Image1d(set).toImage());
        }
        QVERIFY(IconsFrm::Image2a(0).toImage() != IconsFrm::Image2a(1).toImage());

        // With QUORILO_SCREENSHOTS=<folder> the pictures are saved side by side, four times
        // enlarged, to be looked at.
        const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // A cell of 20 pixels holds a 16-pixel picture with a margin of 2 on each side; 23 columns
        // fit the longest kind, the markers, and 7 rows the kinds.
        QImage sheet(23 * 20, 7 * 20, QImage::Format_ARGB32);
        sheet.fill(Qt::lightGray);
        QPainter p(&sheet);
        const QList<QPixmap (*)(int)> rows {IconsFrm::Image2a, IconsFrm::Image2b, IconsFrm::Image1a,
                                            IconsFrm::Image1b, IconsFrm::Image1c, IconsFrm::Image1d,
                                            IconsFrm::Image3a};
        // Kinds with fewer than 23 sets give null pixmaps towards the end of their row; drawing
        // those does nothing and leaves the cells grey.
        for (int r = 0; r < rows.size(); ++r) {
            for (int n = 0; n < 23; ++n)
                p.drawPixmap(n * 20 + 2, r * 20 + 2, rows.at(r)(n));
        }
        // Painting must be finished before the image is read for scaling.
        p.end();
        sheet.scaled(sheet.size() * 4).save(folder + QStringLiteral("/mark-pictures.png"));
    }
};

QTEST_MAIN(TestIconsFrm)
#include "tst_iconsfrm.moc"
