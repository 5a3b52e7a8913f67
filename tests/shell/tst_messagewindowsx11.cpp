// The message window, its menu, the feedback box and the evaluation window on a real X11
// display: a private Xvfb server with a window manager (openbox), both started by the test, so
// the windows get real frames. The windows are looked at as they stand at 96 dpi and again, in
// a process of their own, at 120 dpi; with QUORILO_SCREENSHOTS naming a folder, a picture of
// each is kept there (those at 120 dpi in its folder "120dpi").

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "reports/forms/EvaluationFrm.h"
#include "shell/ContextMenusFrm.h"
#include "shell/CustomMsgBoxFrm.h"
#include "shell/MessageFrm.h"
#include "support/FrameEdges.h"
#include "support/LayoutOnScreen.h"
#include "support/PrivateDisplay.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The least room, in pixels, between a button and the edge of its window.
constexpr int edgeMargin = 6;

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
        const QStringList cut = CutOffTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        const QStringList near = ButtonsAtTheEdge(&window, edgeMargin);
        QVERIFY2(near.isEmpty(), qPrintable(near.join(QStringLiteral(", "))));
        // The button row stands as far from the right side as from the left, the text box
        // meets its frame, the side picture shows its border, the two buttons share one font.
        const QImage client = grabClientArea(&window);
        const RowMargins margins = buttonRowMargins(&window, client);
        QVERIFY2(margins.left > 0 && qAbs(margins.left - margins.right) <= 1,
                 qPrintable(QStringLiteral("left %1, right %2 screen pixels")
                                .arg(margins.left)
                                .arg(margins.right)));
        const QRect box = onScreen(window.TXTextControl1->geometry(), client, &window);
        const QString gap = frameCornerGap(client, box);
        QVERIFY2(gap.isEmpty(), qPrintable(gap));
        const QStringList border = missingBorderLines(client, window.Picture1);
        QVERIFY2(border.isEmpty(), qPrintable(border.join(QStringLiteral(", "))));
        const QFontInfo copy(window.CSCmdBtn1->font());
        const QFontInfo close(window.Command1->font());
        QCOMPARE(copy.family(), close.family());
        QCOMPARE(copy.pixelSize(), close.pixelSize());
        QCOMPARE(copy.weight(), close.weight());
        const QImage band = window.Picture2->grab().toImage();
        QVERIFY(band.pixelColor(2, 2) != band.pixelColor(band.width() - 3, band.height() / 2)
                || band.pixelColor(2, 2) != window.palette().color(QPalette::Window));
    }

    // The evaluation window with two scales' tabs: its buttons keep their room from the edge,
    // its texts show whole, the page and the text box show their frames on every side.
    void evaluationWindow()
    {
        ScriptedMessages messages;
        Questionnaire questionnaire;
        questionnaire.EvaluationRanges.reset(0, 1, 0, 0);
        questionnaire.EvaluationRanges(0, 0).Text = QStringLiteral("Hai risposto bene.");
        questionnaire.EvaluationRanges(1, 0).Text = QStringLiteral("Storia: discreto.");
        const RunState run;
        EvaluationFrm window(questionnaire, run);
        window.setTabs({{QStringLiteral("Generale"), QStringLiteral("000000")},
                        {QStringLiteral("Storia"), QStringLiteral("001000")}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
        QVERIFY(framedByManager(&window));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&window)), QStringLiteral("evaluation.png"));
        QVERIFY(window.rect().contains(window.Command1->geometry()));
        const QStringList cut = CutOffTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        const QStringList near = ButtonsAtTheEdge(&window, edgeMargin);
        QVERIFY2(near.isEmpty(), qPrintable(near.join(QStringLiteral(", "))));
        const QStringList outside = ControlsOutsideTheirParents(&window);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(", "))));
        const QStringList edges = MissingFrameEdges(&window);
        QVERIFY2(edges.isEmpty(), qPrintable(edges.join(QStringLiteral(", "))));
        // The tabs show their captions whole.
        for (int tab = 0; tab < window.fpTabPro1->count(); ++tab)
            QVERIFY(window.fpTabPro1->tabRect(tab).right() < window.fpTabPro1->width());
        QVERIFY(messages->shown.isEmpty());
    }

    // The same windows at 120 dpi, where Qt scales them by 1.25.
    void at120Dpi()
    {
        const QString failed = runScaled(
            QStringLiteral("1.25"),
            {QStringLiteral("messageWindowInBothModes"), QStringLiteral("evaluationWindow")},
            QStringLiteral("120dpi"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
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
