// The frames a window manager draws round the program's windows, on a real X11 display: a
// private Xvfb server with openbox, both started by the test. What the frame offers is what the
// window manager tells on the window itself (EWMH's _NET_WM_ALLOWED_ACTIONS): the fixed dialogs
// and the message and input boxes offer neither minimise nor maximise, as their flags ask; the
// other windows, the object windows among them, keep both; a window whose full-screen tool the
// window manager cannot maximise fills the screen itself.

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/forms/QtMessageService.h"
#include "Platform/forms/WindowFrames.h"
#include "core/QuestionRecord.h"
#include "core/forms/AboutFrm.h"
#include "printing/forms/PrintPreviewTestFrm.h"
#include "question/forms/ClozeFrm.h"
#include "question/forms/HintFrm.h"
#include "question/forms/InformationWindowFrm.h"
#include "question/forms/ObjectWindow1Frm.h"
#include "question/forms/ObjectWindow5Frm.h"
#include "reports/forms/ReportErrorFrm.h"
#include "shell/CustomMsgBoxFrm.h"
#include "shell/EnvOptionsFrm.h"
#include "shell/MessageFrm.h"
#include "shell/OpenFrm.h"
#include "shell/PolveranaFrm.h"

#include "support/PrivateDisplay.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(),
                              xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The names of the atoms that a property the window manager keeps on the window lists.
QStringList atomNames(const QWidget *window, const char *property)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, xcb_window_t(window->winId()),
                                                atom(property), XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    QStringList names;
    if (!reply || reply->type != XCB_ATOM_ATOM)
        return names;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), atoms[i]),
                                    nullptr),
            &std::free);
        if (name)
            names << QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                         xcb_get_atom_name_name_length(name.get()));
    }
    return names;
}

// What the window manager lets the user do with the window, the actions' names without their
// "_NET_WM_ACTION_" (MINIMIZE, MAXIMIZE_HORZ, CLOSE, ...).
QStringList allowedActions(const QWidget *window)
{
    return atomNames(window, "_NET_WM_ALLOWED_ACTIONS")
        .replaceInStrings(QStringLiteral("_NET_WM_ACTION_"), QString());
}

// Whether the window manager has the window minimised (hidden with its owner).
bool minimisedByManager(const QWidget *window)
{
    return atomNames(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
}

// The window framed by the window manager and its actions, once the manager has set them.
QStringList actionsOnceFramed(QWidget *window)
{
    QStringList actions;
    const bool framed = QTest::qWaitFor(
        [&] {
            actions = allowedActions(window);
            return isFramed(window) && !actions.isEmpty();
        },
        20000);
    return framed ? actions : QStringList();
}

bool offersMinimiseOrMaximise(const QStringList &actions)
{
    return actions.contains(QLatin1String("MINIMIZE"))
        || actions.contains(QLatin1String("MAXIMIZE_HORZ"))
        || actions.contains(QLatin1String("MAXIMIZE_VERT"));
}

using WindowMaker = std::function<QWidget *(QWidget *owner, const QString &folder)>;

QString picture(const QString &folder)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const QString path = folder + QStringLiteral("/quadro.png");
    image.save(path);
    return path;
}

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

class TestWindowFramesX11 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QWidget m_main; // the owner, as the main window owns the dialogs

private slots:
    void initTestCase()
    {
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        setMessageService(std::make_unique<QtMessageService>());
        QVERIFY2(waitForWindowManager(), "openbox manages no window");
        m_main.setWindowTitle(QStringLiteral("Quorilo Player"));
        m_main.resize(800, 600);
        m_main.show();
        QVERIFY(framedByManager(&m_main));
    }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void fixedWindowsOfferNoMinimiseOrMaximise_data()
    {
        QTest::addColumn<WindowMaker>("make");
        const auto row = [](const char *name, WindowMaker make) {
            QTest::newRow(name) << make;
        };
        row("opening message", [](QWidget *owner, const QString &) {
            auto *w = new MessageFrm(owner);
            w->setShowCloseButton(true);
            return w;
        });
        row("feedback box", [](QWidget *owner, const QString &) {
            auto *w = new CustomMsgBoxFrm(owner);
            w->setMessage(QStringLiteral("{\\rtf1 Esatto!\\par }"));
            return w;
        });
        row("cloze dialog", [](QWidget *owner, const QString &) { return new ClozeFrm(owner); });
        row("hint chooser", [](QWidget *owner, const QString &) {
            static QuestionRecord question;
            return new HintFrm(question, owner);
        });
        row("information window",
            [](QWidget *owner, const QString &) { return new InformationWindowFrm(owner); });
        row("open dialog", [](QWidget *owner, const QString &) { return new OpenFrm(owner); });
        row("environment options",
            [](QWidget *owner, const QString &) { return new EnvOptionsFrm(owner); });
        row("on-line archive",
            [](QWidget *owner, const QString &) { return new PolveranaFrm(owner); });
        row("about box", [](QWidget *owner, const QString &) { return new AboutFrm(owner); });
        row("report file problem",
            [](QWidget *owner, const QString &) { return new ReportErrorFrm(owner); });
        row("print preview",
            [](QWidget *owner, const QString &) { return new PrintPreviewTestFrm(owner); });
    }
    void fixedWindowsOfferNoMinimiseOrMaximise()
    {
        QFETCH(WindowMaker, make);
        std::unique_ptr<QWidget> window(make(&m_main, m_dir.path()));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        const QStringList actions = actionsOnceFramed(window.get());
        QVERIFY2(actions.contains(QLatin1String("CLOSE")), qPrintable(actions.join(u' ')));
        QVERIFY2(actions.contains(QLatin1String("MOVE")), qPrintable(actions.join(u' ')));
        QVERIFY2(!offersMinimiseOrMaximise(actions), qPrintable(actions.join(u' ')));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(window.get())),
                       QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')
                           + QStringLiteral(".png"));
        window->hide();
    }

    // The message service's boxes, while they wait for the answer.
    void messageAndInputBoxesOfferNoMinimiseOrMaximise()
    {
        for (const bool input : {false, true}) {
            QStringList actions;
            QTimer::singleShot(0, [&] {
                QWidget *box = QApplication::activeModalWidget();
                QTRY_VERIFY(box = QApplication::activeModalWidget());
                actions = actionsOnceFramed(box);
                static_cast<QDialog *>(box)->reject();
            });
            if (input) {
                InputRequest request;
                request.prompt = QStringLiteral("Inserisci la tua risposta:");
                messageService().input(request);
            } else {
                MsgBox(QStringLiteral("Impossibile trovare il file specificato."));
            }
            QVERIFY2(actions.contains(QLatin1String("CLOSE")), qPrintable(actions.join(u' ')));
            QVERIFY2(!offersMinimiseOrMaximise(actions), qPrintable(actions.join(u' ')));
        }
    }

    // A box asked for while no window is active (the window manager has not yet given the
    // keyboard back after a window closed) still belongs to the main window.
    void boxWithNoActiveWindowBelongsToTheMainWindow()
    {
        QMainWindow main;
        main.show();
        QVERIFY(framedByManager(&main));
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());
        QWidget *owner = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget *box = nullptr;
            QTRY_VERIFY(box = QApplication::activeModalWidget());
            owner = box->parentWidget();
            static_cast<QDialog *>(box)->reject();
        });
        MsgBox(QStringLiteral("Impossibile trovare il file specificato."));
        QCOMPARE(owner, &main);
    }

    // Windows that ask for nothing special keep what the window manager gives them: the main
    // window and Qt's own file dialog can still be minimised and maximised.
    void otherWindowsKeepTheirButtons()
    {
        const QStringList main = actionsOnceFramed(&m_main);
        QVERIFY2(main.contains(QLatin1String("MINIMIZE"))
                     && main.contains(QLatin1String("MAXIMIZE_HORZ")),
                 qPrintable(main.join(u' ')));
        QFileDialog files(&m_main);
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        const QStringList dialog = actionsOnceFramed(&files);
        QVERIFY2(dialog.contains(QLatin1String("MINIMIZE")), qPrintable(dialog.join(u' ')));
        QVERIFY(windowManagerMaximises(&files));
    }

    // The object windows keep what the window manager gives them: the main window has it
    // minimise them with it and their full-screen tool has it maximise them, which Openbox does
    // to no window without those buttons.
    void objectWindowsKeepTheWindowManagersButtons()
    {
        ObjectWindow1Frm picture(&m_main);
        picture.SetFileName(::picture(m_dir.path()));
        ObjectWindow5Frm document(&m_main);
        for (QWidget *window :
             {static_cast<QWidget *>(&picture), static_cast<QWidget *>(&document)}) {
            window->show();
            const QStringList actions = actionsOnceFramed(window);
            QVERIFY2(actions.contains(QLatin1String("MINIMIZE"))
                         && actions.contains(QLatin1String("MAXIMIZE_HORZ")),
                     qPrintable(actions.join(u' ')));
            QVERIFY(windowManagerMaximises(window));
        }
    }

    // An object window goes down with the main window that owns it and comes back with it, as
    // the main window's minimise asks of them.
    void objectWindowGoesDownWithTheMainWindow_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("picture window") << true;
        QTest::newRow("document window") << false;
    }
    void objectWindowGoesDownWithTheMainWindow()
    {
        QFETCH(bool, picture);
        std::unique_ptr<ObjectWindowFrame> window;
        if (picture) {
            auto *frm = new ObjectWindow1Frm(&m_main);
            frm->SetFileName(::picture(m_dir.path()));
            window.reset(frm);
        } else {
            window.reset(new ObjectWindow5Frm(&m_main));
        }
        window->show();
        QVERIFY(!actionsOnceFramed(window.get()).isEmpty());
        m_main.showMinimized();
        window->showMinimized();
        QTRY_VERIFY(minimisedByManager(window.get()));
        m_main.showNormal();
        window->showNormal();
        QTRY_VERIFY(!minimisedByManager(window.get()));
        QTRY_VERIFY(!minimisedByManager(&m_main));
        QVERIFY(isFramed(window.get()));
    }

    // The information window, framed as a helper, still goes down with the main window that
    // owns it and comes back with it.
    void informationWindowGoesDownWithTheMainWindow()
    {
        InformationWindowFrm info(&m_main);
        info.show();
        QVERIFY(!actionsOnceFramed(&info).isEmpty());
        QVERIFY(!windowManagerMaximises(&info));
        m_main.showMinimized();
        QTRY_VERIFY(minimisedByManager(&info));
        m_main.showNormal();
        QTRY_VERIFY(!minimisedByManager(&info));
    }

    // The print preview's full-screen tool: the window manager does not maximise a window framed
    // without the button, so the window fills the screen's work area itself, and the tool gives
    // it its size and place back.
    void fullScreenToolFillsTheScreen()
    {
        std::unique_ptr<PrintPreviewTestFrm> window(new PrintPreviewTestFrm(&m_main));
        QAction *tool = window->tool(QStringLiteral("mnuFullScreen"))->action();
        window->show();
        QVERIFY(!actionsOnceFramed(window.get()).isEmpty());
        QVERIFY(!windowManagerMaximises(window.get()));
        settleEvents();
        const QRect before = frameOnScreen(window.get());
        tool->trigger();
        const QRect area = window->screen()->availableGeometry();
        QTRY_COMPARE(frameOnScreen(window.get()), area);
        QVERIFY(tool->isChecked());
        settleEvents();
        keepScreenshot(grabScreenArea(area), QStringLiteral("print-preview-full-screen.png"));
        tool->trigger();
        QTRY_COMPARE(frameOnScreen(window.get()), before);
        QVERIFY(!tool->isChecked());
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::WithWindowManager);
    QApplication app(argc, argv);
    installWindowFrames();
    TestWindowFramesX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowframesx11.moc"
