// The message window, its menu and the feedback box on a real X11 display: a private Xvfb server
// with a window manager (openbox), both started by the test, so the windows get real frames.

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "shell/ContextMenusFrm.h"
#include "shell/CustomMsgBoxFrm.h"
#include "shell/MessageFrm.h"
#include "support/PrivateDisplay.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

const QString sampleMessage = QStringLiteral(
    "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Benvenuto} al questionario di prova.\\par "
    "Rispondi alle domande nell'ordine in cui sono proposte; puoi consultare gli oggetti "
    "collegati con i pulsanti in alto.\\par Sito: {\\field{\\*\\fldinst QFIELD WWW}{\\fldrslt "
    "https://www.example.org/}}\\par }");

} // namespace

class TestMessageWindowsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        QVERIFY2(waitForWindowManager(), "openbox manages no window");
    }

    void messageWindowInBothModes_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("close button") << true;
        QTest::newRow("ok and cancel") << false;
    }
    void messageWindowInBothModes()
    {
        QFETCH(bool, closeButton);
        MessageFrm window;
        window.setShowCloseButton(closeButton);
        window.setMessage(sampleMessage);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
        QVERIFY(framedByManager(&window));
        settleEvents();
        const QImage screen = grabScreenArea(frameOnScreen(&window));
        keepScreenshot(screen,
                       closeButton ? QStringLiteral("message-close.png")
                                   : QStringLiteral("message-ok.png"));
        // The buttons stand inside the window, the title band is drawn.
        QVERIFY(window.rect().contains(window.Command1->geometry()));
        QVERIFY(window.rect().contains(window.CSCmdBtn1->geometry()));
        QCOMPARE(window.Command2->isVisible(), !closeButton);
        const QImage band = window.Picture2->grab().toImage();
        QVERIFY(band.pixelColor(2, 2) != band.pixelColor(band.width() - 3, band.height() / 2)
                || band.pixelColor(2, 2) != window.palette().color(QPalette::Window));
    }

    void messageMenuBelowItsButton()
    {
        ContextMenusFrm menus;
        MessageFrm window;
        window.setShowCloseButton(true);
        window.setMessage(sampleMessage);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
        QVERIFY(framedByManager(&window));
        settleEvents();
        QPoint menuAt;
        QStringList captions;
        QTimer::singleShot(200, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            settleEvents();
            menuAt = menu->geometry().topLeft();
            for (QAction *action : menu->actions())
                captions << action->text();
            const QRect both = frameOnScreen(&window).united(menu->geometry());
            keepScreenshot(grabScreenArea(both), QStringLiteral("message-menu.png"));
            menu->close();
        });
        QTest::mouseClick(window.CSCmdBtn1, Qt::LeftButton);
        QCOMPARE(captions, QStringList({QStringLiteral("&Copia"), QStringLiteral("&Stampa...")}));
        QCOMPARE(menuAt, window.CSCmdBtn1->mapToGlobal(QPoint(0, window.CSCmdBtn1->height())));
        QCOMPARE(menus.ActiveForm, 1);
        QCOMPARE(window.CSCmdBtn1->state(), 1);
    }

    void feedbackBoxTakesItsRealFrameOff_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("one line") << QStringLiteral("{\\rtf1 Risposta {\\b esatta}!\\par }")
                                  << QStringLiteral("feedback-1.png");
        QTest::newRow("five lines")
            << QStringLiteral("{\\rtf1 Risposta {\\b errata}.\\par La risposta esatta era:\\par "
                              "{\\i Roma}\\par \\par Punteggio: 0 punti\\par }")
            << QStringLiteral("feedback-5.png");
    }
    void feedbackBoxTakesItsRealFrameOff()
    {
        QFETCH(QString, text);
        QPointer<CustomMsgBoxFrm> box = new CustomMsgBoxFrm;
        box->setMessage(text);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box, 20000));
        QVERIFY(framedByManager(box));
        settleEvents();
        // The outer height, frame included, is the one the sizing gave.
        QVERIFY2(qAbs(pixelsToTwips(frameOnScreen(box).height()) - box->outerHeightTwips()) <= 15,
                 qPrintable(QStringLiteral("%1 %2")
                                .arg(pixelsToTwips(frameOnScreen(box).height()))
                                .arg(box->outerHeightTwips())));
        QVERIFY(box->rect().contains(box->Command1->geometry()));
        QFETCH(QString, picture);
        keepScreenshot(grabScreenArea(frameOnScreen(box)), picture);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box.isNull());
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::WithWindowManager);
    QApplication app(argc, argv);
    TestMessageWindowsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messagewindowsx11.moc"
