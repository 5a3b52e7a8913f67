// The message window, its menu and the feedback box on a real X11 display: a private Xvfb server
// with a window manager (openbox), both started by the test, so the windows get real frames.

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "shell/ContextMenusFrm.h"
#include "shell/CustomMsgBoxFrm.h"
#include "shell/MessageFrm.h"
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

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t g_server = -1;
pid_t g_manager = -1;
QString g_noDisplay; // why no server could be started

int startServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    g_server = ::fork();
    if (g_server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (g_server < 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string number;
    pollfd wait {fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

// The window manager on the display in DISPLAY.
bool startManager()
{
    g_manager = ::fork();
    if (g_manager == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return g_manager > 0;
}

void stop(pid_t process)
{
    if (process > 0) {
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

void keep(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        picture.save(QDir(folder).filePath(name));
}

QImage screenAt(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Waits until the window manager has framed the window.
bool framed(QWidget *window)
{
    return QTest::qWaitFor([window] { return window->frameGeometry().height() > window->height(); },
                           20000);
}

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
        if (!g_noDisplay.isEmpty())
            QSKIP(qPrintable(g_noDisplay));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        // The window manager starts beside the test: a window mapped once it runs is framed.
        bool managed = false;
        for (int attempt = 0; attempt < 50 && !managed; ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            managed = QTest::qWaitFor(
                [&probe] { return probe.frameGeometry().height() > probe.height(); }, 300);
        }
        QVERIFY2(managed, "openbox manages no window");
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
        QVERIFY(framed(&window));
        settle();
        const QImage screen = screenAt(window.frameGeometry());
        keep(screen,
             closeButton ? QStringLiteral("message-close.png") : QStringLiteral("message-ok.png"));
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
        QVERIFY(framed(&window));
        settle();
        QPoint menuAt;
        QStringList captions;
        QTimer::singleShot(200, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            settle();
            menuAt = menu->geometry().topLeft();
            for (QAction *action : menu->actions())
                captions << action->text();
            const QRect both = window.frameGeometry().united(menu->geometry());
            keep(screenAt(both), QStringLiteral("message-menu.png"));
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
        QVERIFY(framed(box));
        settle();
        // The outer height, frame included, is the one the sizing gave.
        QVERIFY2(qAbs(pixelsToTwips(box->frameGeometry().height()) - box->outerHeightTwips()) <= 15,
                 qPrintable(QStringLiteral("%1 %2")
                                .arg(pixelsToTwips(box->frameGeometry().height()))
                                .arg(box->outerHeightTwips())));
        QVERIFY(box->rect().contains(box->Command1->geometry()));
        QFETCH(QString, picture);
        keep(screenAt(box->frameGeometry()), picture);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box.isNull());
    }
};

int main(int argc, char **argv)
{
    const int display = startServer();
    if (display < 0) {
        g_noDisplay = QStringLiteral("Xvfb could not be started");
    } else {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() || !startManager())
            g_noDisplay = QStringLiteral("openbox is not installed");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestMessageWindowsX11 test;
        result = QTest::qExec(&test, argc, argv);
    }
    stop(g_manager);
    stop(g_server);
    return result;
}

#include "tst_messagewindowsx11.moc"
