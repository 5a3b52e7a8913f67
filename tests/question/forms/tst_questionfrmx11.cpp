// The question window and the information window on a real X11 display: a private Xvfb server
// started by the test, without a window manager.

#include "question/forms/DrawingBox.h"
#include "question/forms/TwipsGeometry.h"

#include "Platform/Units.h"
#include "core/Environment.h"

#include "QuestionTestRun.h"
#include "support/LayoutOnScreen.h"
#include "support/PrivateDisplay.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// What the screen shows of the question window's own drawing: outside its shown controls and the
// sunken frame round the question text (30 twips wide) the plain background, but for an engraved
// line (grey, white 15 twips below it) across the window at each of the heights in twips, each
// of which must be drawn. Empty when it shows just that, else what it shows instead.
QString strayDrawing(const QuestionFrm &w, const QList<int> &lines, const QString &screenshot)
{
    const QImage client = grabClientArea(&w);
    keepScreenshot(client, screenshot);
    // A pixel of the screen either way: at 120 dpi a control's edge may fall on either side.
    const auto onTheScreen = [&](const QRect &inWindow) {
        return onScreen(inWindow, client, &w).adjusted(-1, -1, 1, 1);
    };
    QRegion drawn;
    for (const QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            drawn += onTheScreen(child->geometry());
    }
    if (w.TXTextControl1->isVisible()) {
        const int frame = nearestPixel(30);
        drawn += onTheScreen(w.TXTextControl1->geometry().adjusted(-frame, -frame, frame, frame));
    }
    const QColor grey(128, 128, 128);
    for (const int y : lines) {
        const int greyRow = nearestPixel(y);
        const int whiteRow = nearestPixel(y + 15);
        const QRect pair = onTheScreen(QRect(0, greyRow, w.width(), whiteRow - greyRow + 1));
        drawn += pair;
        // Drawn at the window's left edge, where no control covers it.
        bool shown = false;
        for (int row = qMax(0, pair.top()); row <= qMin(pair.bottom(), client.height() - 1); ++row)
            shown = shown || client.pixelColor(0, row) == grey;
        if (!shown)
            return QStringLiteral("no engraved line at %1 twips").arg(y);
    }
    const QColor back = w.palette().color(QPalette::Window);
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            const QColor colour = client.pixelColor(x, y);
            if (colour != back && !drawn.contains(QPoint(x, y)))
                return QStringLiteral("the screen's pixel (%1, %2) of the window is %3, not the "
                                      "background %4")
                    .arg(x)
                    .arg(y)
                    .arg(colour.name(), back.name());
        }
    }
    return {};
}

} // namespace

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

    // A question with a strip in the header, then one without and back: the strips go with
    // their question and take their engraved lines with them.
    void stripsLeaveNothingBehind_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("objects");
        QTest::newRow("object strip") << QString() << true;
        QTest::newRow("section strip") << QStringLiteral("Storia antica") << false;
        QTest::newRow("both strips") << QStringLiteral("Storia antica") << true;
    }
    void stripsLeaveNothingBehind()
    {
        QFETCH(QString, section);
        QFETCH(bool, objects);
        ScriptedMessages messages;
        RunningTest test({.section = section},
                         objects ? QList<MediaObject> {headerObject(1, QStringLiteral("Ascolta"))}
                                 : QList<MediaObject> {});
        QVERIFY(QTest::qWaitForWindowExposed(&test.main, 20000));
        settleEvents();
        QuestionFrm &w = *test.window;
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        // The header's lines: the window's top edge, and under each strip shown.
        const auto headerLines = [&w] {
            QList<int> lines {0};
            for (int strip = 0; strip < 2; ++strip) {
                if (w.stripVisible(strip))
                    lines << w.stripTop(strip) + w.stripHeight(strip);
            }
            return lines;
        };
        QCOMPARE(w.stripVisible(0), !section.isEmpty());
        QCOMPARE(w.stripVisible(1), objects);
        const QList<int> withStrips = headerLines();
        QString stray = strayDrawing(w, withStrips, name + QStringLiteral("-1-strips.png"));
        QVERIFY2(stray.isEmpty(), qPrintable(stray));

        NavigateToQuestion(test.qn(), AppRunState(), AppEngineServices(), 2, 0, false);
        QCOMPARE(AppRunState().CurrentPosition, 2);
        settleEvents();
        QVERIFY(!w.stripVisible(0) && !w.stripVisible(1));
        stray = strayDrawing(w, {0}, name + QStringLiteral("-2-without.png"));
        QVERIFY2(stray.isEmpty(), qPrintable(stray));

        NavigateToQuestion(test.qn(), AppRunState(), AppEngineServices(), 1, 0, false);
        QCOMPARE(AppRunState().CurrentPosition, 1);
        settleEvents();
        QCOMPARE(headerLines(), withStrips);
        stray = strayDrawing(w, withStrips, name + QStringLiteral("-3-back.png"));
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        QCOMPARE(messages->texts(), QStringList());
    }

    // The same at 120 dpi, where Qt scales the window by 1.25.
    void stripsLeaveNothingBehindAt120Dpi()
    {
        const QString failed
            = runScaled(QStringLiteral("1.25"), {QStringLiteral("stripsLeaveNothingBehind")},
                        QStringLiteral("120dpi"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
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
