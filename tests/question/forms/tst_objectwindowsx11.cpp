// The picture, document and embedded-object windows on a real X11 display: a private Xvfb
// server started by the test, without a window manager.

#include "question/forms/HintFrm.h"
#include "question/forms/ObjectWindow1Frm.h"
#include "question/forms/ObjectWindow2Frm.h"
#include "question/forms/ObjectWindow4Frm.h"
#include "question/forms/ObjectWindow5Frm.h"
#include "question/forms/ObjectWindow6Frm.h"

#include "Platform/Units.h"
#include "Platform/forms/CommandBarWidget.h"
#include "Platform/forms/ImageView.h"
#include "core/QuestionRecord.h"
#include "core/forms/WindowRegistry.h"

#include "support/PrivateDisplay.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Window id 0 means the whole screen, so the image also holds open menus and its coordinates are
// screen coordinates.
QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Finds the button drawn for a tool of the Main row. It gives null when the row or the tool is
// missing, which is also how a test proves that a window lacks a tool. The band itself must exist.
QToolButton *toolButton(ObjectWindowFrame &window, const QString &name)
{
    auto *row = window.ActiveBar21->findChild<QToolBar *>(QStringLiteral("Main"));
    CommandTool *tool = window.toolBar().band(QStringLiteral("Main"))->tool(name);
    return row && tool ? qobject_cast<QToolButton *>(row->widgetForAction(tool->action()))
                       : nullptr;
}

} // namespace

// Each window is shown for real, waited for until the server has exposed it, and then captured.
// The windows are unloaded one by one, so that a screenshot is not covered by the window before
// it.
class TestObjectWindowsX11 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class, so a machine without the
        // private server reports no failures.
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }
    // Delivers the pending deferred deletions, which are otherwise handled only when control
    // returns to an event loop.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void pictureWindowWithItsZoomMenu()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        // One flat colour, so the pixel read back from the middle does not depend on exact
        // placement.
        image.fill(QColor(200, 30, 30));
        const QString path = m_dir.filePath(QStringLiteral("quadro.png"));
        QVERIFY(image.save(path));
        auto *window = new ObjectWindow1Frm;
        window->setWindowTitle(QStringLiteral("Quadro"));
        window->SetFileName(path);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, 20000));
        settleEvents();
        // Centred on the 1280 x 800 screen from its stored twips (3360 x 2520).
        QCOMPARE(window->pos(), QPoint((19200 - 3360) / 2 / 15, (12000 - 2520) / 2 / 15));
        const QImage shown = screen();
        keepScreenshot(shown, QStringLiteral("picture-window.png"));
        // Turned into screen coordinates, because the captured image covers the whole screen and
        // not the window.
        const QPoint middle = window->ImageMan1->mapToGlobal(window->ImageMan1->rect().center());
        QCOMPARE(shown.pixelColor(middle), QColor(200, 30, 30));

        QToolButton *zoom = toolButton(*window, QStringLiteral("Zoom"));
        QVERIFY(zoom && zoom->isVisible() && zoom->menu());
        // Started before showMenu(), which does not return until the menu has closed. The 300 ms
        // give the menu time to appear before it is captured and driven by keys.
        QTimer::singleShot(300, [&] {
            keepScreenshot(screen(), QStringLiteral("picture-zoom-menu.png"));
            QVERIFY(zoom->menu()->isVisible());
            QCOMPARE(zoom->menu()->actions().size(), 4);
            // No entry is highlighted at first, so three Down keys lead to the third one, 150 %,
            // which Return then picks.
            QTest::keyClick(zoom->menu(), Qt::Key_Down);
            QTest::keyClick(zoom->menu(), Qt::Key_Down);
            QTest::keyClick(zoom->menu(), Qt::Key_Down);
            QTest::keyClick(zoom->menu(), Qt::Key_Return);
        });
        zoom->showMenu();
        settleEvents();
        QCOMPARE(window->ImageMan1->Zoom(), 150);
        keepScreenshot(screen(), QStringLiteral("picture-zoom-150.png"));
        // Esc typed on the real display, wherever the focus is, closes the window.
        window->activateWindow();
        settleEvents();
        QTest::keyClick(window->ImageMan1, Qt::Key_Escape);
        QVERIFY(!AppWindows().isLoaded(window));
    }

    void documentAndObjectWindows()
    {
        ScriptedMessages messages;
        const QString text = writeTestFile(
            m_dir.filePath(QStringLiteral("lettera.rtf")),
            "{\\rtf1 Gentile partecipante,\\par questo documento accompagna la domanda.\\par }");
        auto *document = new ObjectWindow5Frm;
        document->setWindowTitle(QStringLiteral("Lettera"));
        document->SetFileName(text);
        document->show();
        QVERIFY(QTest::qWaitForWindowExposed(document, 20000));
        settleEvents();
        keepScreenshot(screen(), QStringLiteral("document-window.png"));
        document->Unload();

        const QString object
            = writeTestFile(m_dir.filePath(QStringLiteral("foglio.ole")), "dati dell'oggetto");
        auto *ole = new ObjectWindow6Frm;
        ole->setWindowTitle(QStringLiteral("Foglio di calcolo"));
        ole->SetFileName(object);
        ole->show();
        QVERIFY(QTest::qWaitForWindowExposed(ole, 20000));
        settleEvents();
        keepScreenshot(screen(), QStringLiteral("object-window.png"));
        QVERIFY(toolButton(*ole, QStringLiteral("FullScreen"))->isVisible());
        // An embedded object has a full screen tool but no zoom.
        QVERIFY(!toolButton(*ole, QStringLiteral("Zoom")));
        ole->Unload();
        // One check at the end covers both windows, as the same collector was in place for both
        // loads.
        QVERIFY(messages->shown.isEmpty());
    }

    void mediaWindowsAndHintChooser()
    {
        // Without a sound server the player may report its failure: the windows show all the same.
        ScriptedMessages messages;
        auto *sound = new ObjectWindow2Frm;
        sound->setWindowTitle(QStringLiteral("Suono"));
        // Only four bytes, so the file exists but holds no sound to play.
        sound->SetFileName(writeTestFile(m_dir.filePath(QStringLiteral("vuoto.wav")), "RIFF"));
        sound->show();
        QVERIFY(QTest::qWaitForWindowExposed(sound, 20000));
        settleEvents();
        keepScreenshot(screen(), QStringLiteral("sound-window.png"));
        QVERIFY(toolButton(*sound, QStringLiteral("Close"))->isVisible());
        sound->Unload();

        const QString video = m_dir.filePath(QStringLiteral("filmato.ogv"));
        QProcess make;
        // Makes the film on the spot with an external program: 30 frames at 15 a second give two
        // seconds of 320 x 240 video.
        make.start(QStringLiteral("gst-launch-1.0"),
                   QStringList {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                                QStringLiteral("num-buffers=30"), QStringLiteral("!"),
                                QStringLiteral("video/x-raw,width=320,height=240,framerate=15/1"),
                                QStringLiteral("!"), QStringLiteral("theoraenc"),
                                QStringLiteral("!"), QStringLiteral("oggmux"), QStringLiteral("!"),
                                QStringLiteral("filesink"), QStringLiteral("location=") + video});
        // Also fails when the program cannot be started or takes more than 20 seconds.
        QVERIFY(make.waitForFinished(20000) && make.exitCode() == 0);
        auto *film = new ObjectWindow4Frm;
        film->setWindowTitle(QStringLiteral("Filmato"));
        film->SetFileName(video);
        film->show();
        QVERIFY(QTest::qWaitForWindowExposed(film, 20000));
        // The window takes the film's width only some time after show(), so the check is repeated
        // for up to 15 seconds. The width expected is 320 * 15 + 120 = 4920 twips.
        QTRY_VERIFY_WITH_TIMEOUT(film->Width() == 320 * 15 + 120, 15000);
        // A little more time for a frame to be drawn before the capture.
        QTest::qWait(300);
        keepScreenshot(screen(), QStringLiteral("video-window.png"));
        film->Unload();

        QuestionRecord question;
        // Slots 0 to 3, with the hints in 1 to 3; slot 0 is not listed, so row 1 is Hints[2].
        question.Hints.reset(0, 3);
        question.Hints[1].Title = QStringLiteral("Rileggi il testo");
        question.Hints[2].Title = QStringLiteral("Guarda la mappa");
        question.Hints[3].Title = QStringLiteral("Ascolta l'intervista");
        HintFrm chooser(question);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser, 20000));
        chooser.List1->setCurrentRow(1);
        settleEvents();
        keepScreenshot(screen(), QStringLiteral("hint-chooser.png"));
        QCOMPARE(chooser.SelectedHint(), 1);
    }
};

// Written out instead of using QTEST_MAIN because the private display has to be running before
// QApplication connects to one. Locals are destroyed in reverse order, so the application is also
// gone before the display is taken down.
int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::NoWindowManager);
    QApplication app(argc, argv);
    TestObjectWindowsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_objectwindowsx11.moc"
