/*
 * Checks which picture file an icon is drawn from and at what size. The test pictures differ in
 * colour by size, so the colour at the centre tells which file was used, while the size of the
 * pixmap tells whether it was scaled. The last test turns to the program's style, which supplies
 * two standard icons of its own and passes others on.
 */
#include "Platform/forms/ProgramStyle.h"
#include "Platform/forms/ThemePictures.h"

#include <QApplication>
#include <QTest>

namespace {

// One pixel is enough as the pictures are of a single colour, which scaling keeps.
QColor colourOf(const QPixmap &picture)
{
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

// The test's resources hold document-open at 16 (red) and 32 (blue) and help-browser at 22
// (green) only.
class TestThemePictures : public QObject
{
    Q_OBJECT

private slots:
    void theSizeAtOrAboveTheOneAskedForIsUsed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("exact small")
            << QStringLiteral("document-open") << 16 << 16 << QColor(Qt::red);
        // 24 lies between the two files: the 32 is scaled down rather than the 16 enlarged, hence
        // blue at 24.
        QTest::newRow("between: the larger, scaled")
            << QStringLiteral("document-open") << 24 << 24 << QColor(Qt::blue);
        QTest::newRow("exact large")
            << QStringLiteral("document-open") << 32 << 32 << QColor(Qt::blue);
        // Nothing is enlarged: asked for 48, the icon gives its largest picture at its own 32. The
        // single 22 of help-browser, asked for 32, stays 22 likewise.
        QTest::newRow("above all: the largest")
            << QStringLiteral("document-open") << 48 << 32 << QColor(Qt::blue);
        QTest::newRow("below all: scaled down")
            << QStringLiteral("document-open") << 8 << 8 << QColor(Qt::red);
        QTest::newRow("another context, one size")
            << QStringLiteral("help-browser") << 32 << 22 << QColor(Qt::green);
    }

    void theSizeAtOrAboveTheOneAskedForIsUsed()
    {
        QFETCH(QString, name);
        QFETCH(int, asked);
        QFETCH(int, given);
        QFETCH(QColor, colour);
        const QIcon icon = ThemePicture(name);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.name(), name);
        // actualSize must foretell the size pixmap then delivers, since callers may lay out by it.
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
        const QPixmap picture = icon.pixmap(QSize(asked, asked));
        QCOMPARE(picture.size(), QSize(given, given));
        QCOMPARE(colourOf(picture), colour);
    }

    void theSizesOnDiskAreTheAvailableOnes()
    {
        QCOMPARE(ThemePicture(QStringLiteral("document-open")).availableSizes(),
                 (QList<QSize> {QSize(16, 16), QSize(32, 32)}));
    }

    void aDisabledPictureIsDrawnByTheStyle()
    {
        const QIcon icon = ThemePicture(QStringLiteral("document-open"));
        const QColor normal = colourOf(icon.pixmap(QSize(16, 16), QIcon::Normal));
        const QColor disabled = colourOf(icon.pixmap(QSize(16, 16), QIcon::Disabled));
        QVERIFY(disabled != normal);
        // Saturation 0 means equal red, green and blue, so the red picture has turned grey and not
        // just paler.
        QCOMPARE(disabled.hslSaturation(), 0); // the style greys it
    }

    void aNameTheThemeLacksGivesANullIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("no-such-picture");
        QTest::newRow("empty") << QString();
        // The name leads to a folder that exists, so finding something at the path is not enough
        // to give an icon.
        QTest::newRow("a folder, not a picture") << QStringLiteral("../actions");
    }

    void aNameTheThemeLacksGivesANullIcon()
    {
        QFETCH(QString, name);
        QVERIFY(ThemePicture(name).isNull());
    }

    void theStyleDrawsTheExtensionButtonsAndLeavesTheRest()
    {
        ProgramStyle style;
        for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                 QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon icon = style.standardIcon(which);
            QCOMPARE(icon.availableSizes(), (QList<QSize> {QSize(16, 16), QSize(32, 32)}));
            const QImage picture = icon.pixmap(QSize(16, 16)).toImage();
            // An icon can list its sizes and still be blank, so one pixel that is not wholly
            // transparent is looked for.
            bool drawn = false;
            for (int y = 0; y < 16 && !drawn; ++y) {
                for (int x = 0; x < 16 && !drawn; ++x)
                    drawn = qAlpha(picture.pixel(x, y)) > 0;
            }
            QVERIFY(drawn);
        }
        QVERIFY(!style.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
    }
};

QTEST_MAIN(TestThemePictures)
#include "tst_themepictures.moc"
