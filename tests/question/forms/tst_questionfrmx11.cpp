// The question window and the information window on a real X11 display: a private Xvfb server
// started by the test, without a window manager.

#include "question/forms/DrawingBox.h"

#include "Platform/Units.h"
#include "core/Environment.h"

#include "QuestionTestRun.h"
#include "support/PrivateDisplay.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace { } // namespace

class TestQuestionFrmX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        // The display's own resolution: what a respondent sees.
        setTwipsPerPixel(0);
        ShowWelcomeWindow = false;
    }
    void init()
    {
        InfoWindowLeft = 0;
        InfoWindowTop = 0;
    }

    void frameWithBothStrips()
    {
        RunningTest test(
            {.section = QStringLiteral("Storia antica")},
            {headerObject(0, QStringLiteral("Mappa")), headerObject(3, QStringLiteral("Filmato"))});
        QVERIFY(QTest::qWaitForWindowExposed(&test.main, 20000));
        settleEvents();
        QuestionFrm &w = *test.window;
        QVERIFY(w.isVisible());
        QVERIFY(w.stripVisible(0) && w.stripVisible(1));
        // The section strip 30 twips under the window's top, the object strip 30 twips under it.
        QCOMPARE(w.stripTop(0), 30);
        QCOMPARE(w.stripTop(1), 30 + w.stripHeight(0) + 30);
        const QImage frame = test.main.grab().toImage();
        keepScreenshot(frame, QStringLiteral("question-frame.png"));
        const QImage screen = grabScreenArea(test.main.frameGeometry());
        keepScreenshot(screen, QStringLiteral("question-screen.png"));
        for (int strip = 0; strip < 2; ++strip) {
            const QPoint left = test.main.mapFromGlobal(
                w.Picture2[strip]->mapToGlobal(QPoint(1, w.Picture2[strip]->height() - 3)));
            QCOMPARE(screen.pixelColor(left), QColor(0, 255, 255));
        }
        QVERIFY(w.CSCmdBtn1.value(1) && w.CSCmdBtn1.value(1)->isVisible());
        QCOMPARE(w.Picture2[0]->font().family(), QStringLiteral("Times New Roman"));
    }

    void informationWindowBesideTheTool()
    {
        RunningTest test({.informationWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&test.main, 20000));
        InformationWindowFrm *info = test.information();
        QVERIFY(info);
        QVERIFY(QTest::qWaitForWindowExposed(info, 20000));
        settleEvents();
        const CommandTool *tool = test.main.ActiveBar21()
                                      .band(QStringLiteral("barTest"))
                                      ->tool(QStringLiteral("mnuAnimation"));
        const QRect toolTwips = tool->geometryTwips();
        QVERIFY(!toolTwips.isEmpty());
        const int rightTwips = pixelsToTwips(info->frameGeometry().right() + 1);
        QVERIFY(qAbs(rightTwips - (toolTwips.x() - 120)) <= int(twipsPerPixel()) + 1);
        QVERIFY(qAbs(pixelsToTwips(info->frameGeometry().top()) - 120) <= int(twipsPerPixel()));
        keepScreenshot(grabScreenArea(info->frameGeometry().adjusted(-40, -40, 40, 40)),
                       QStringLiteral("information-window.png"));
        keepScreenshot(grabScreenArea(QGuiApplication::primaryScreen()->geometry()),
                       QStringLiteral("whole-screen.png"));

        // Without a window manager the band drags the window itself.
        const QPoint start = info->pos();
        DrawingBox *band = info->Picture1;
        const QPoint grip(20, band->height() / 2);
        const QPoint pressedAt = band->mapToGlobal(grip);
        QMouseEvent press(QEvent::MouseButtonPress, grip, pressedAt, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(band, &press);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = grip + QPoint(10 * step, 6 * step);
            QMouseEvent move(QEvent::MouseMove, at, pressedAt + QPoint(10, 6) * step, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(band, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, grip, pressedAt + QPoint(40, 24),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(band, &release);
        settleEvents();
        QCOMPARE(info->pos(), start + QPoint(40, 24));
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::NoWindowManager);
    QApplication app(argc, argv);
    TestQuestionFrmX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_questionfrmx11.moc"
