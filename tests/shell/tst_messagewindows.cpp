/*
 * Checks the message window, the feedback box, its sizing arithmetic and the ShellDialogs calls
 * that show them. The tests build a form, feed it text, send keys, clicks or signals, and read
 * back text, positions, visibility and lifetime. A QPointer tells whether a form deleted itself,
 * which shows only after flushDeletes has run the pending deletions. Message boxes, the desktop
 * opener and the shared menus are replaced by recorders where a test needs to see what was asked
 * of them.
 */
#include <QtTest>

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "core/forms/SharedPopupMenus.h"
#include "shell/CustomMsgBoxFrm.h"
#include "shell/CustomMsgBoxLayout.h"
#include "shell/MessageFrm.h"
#include "shell/ShellDialogs.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

// Records what a window asked of the shared menus.
class RecordingMenus final : public SharedPopupMenus
{
public:
    // Holds the last control given for each form number; a form that withdraws its control leaves
    // null here.
    QMap<int, RichTextControl *> targets;
    // Captions, form numbers and popups share one list, so a test can compare their order as well
    // as their content.
    QStringList log;
    void setMessageTarget(int activeForm, RichTextControl *control) override
    {
        targets[activeForm] = control;
    }
    void setActiveForm(int activeForm) override
    {
        log << QStringLiteral("form %1").arg(activeForm);
    }
    void setMessageCopyCaption(const QString &caption) override { log << caption; }
    void popupMessageMenu(const QPoint &) override { log << QStringLiteral("popup"); }
    void popupReportPrintMenu(QWidget *, const QPoint &) override { }
    void popupReportExportMenu(QWidget *, const QPoint &) override { }
};

// Converts the pixel position back to twips, the unit in which the expected button positions are
// written.
int twipsX(const QWidget *w)
{
    return pixelsToTwips(w->x());
}

// Objects released with deleteLater stay alive until their DeferredDelete event is handled.
// Sending these events by hand, for every receiver, lets a test look at a QPointer at once without
// returning to the event loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_MessageWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // With a single button, Escape counts as OK: the window hides but stays loaded, so the caller
    // can still read OkPressed() and must delete it.
    void closeButtonMode()
    {
        QPointer<MessageFrm> window = new MessageFrm;
        window->setShowCloseButton(true);
        window->setMessage(QStringLiteral("{\\rtf1 Benvenuto\\par }"));
        window->open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->Command1->isVisible());
        QVERIFY(!window->Command2->isVisible());
        QCOMPARE(window->Command1->text(), QStringLiteral("&Chiudi"));
        QCOMPARE(twipsX(window->Command1), 4800);
        QTest::keyClick(window, Qt::Key_Escape);
        flushDeletes();
        QVERIFY2(window, "OK hides the window; the caller unloads it");
        QVERIFY(window->OkPressed());
        QVERIFY(!window->isVisible());
        QVERIFY(!window->isUnloaded());
        delete window.data();
    }

    // Each row is one way to leave the two-button window, with the OkPressed() value it must give;
    // Enter alone accepts.
    void okAndCancelMode_data()
    {
        QTest::addColumn<int>("how"); // 0 Esc, 1 the close box, 2 "&Annulla", 3 Enter
        QTest::addColumn<bool>("ok");
        QTest::newRow("escape") << 0 << false;
        QTest::newRow("close box") << 1 << false;
        QTest::newRow("cancel button") << 2 << false;
        QTest::newRow("enter") << 3 << true;
    }
    void okAndCancelMode()
    {
        QFETCH(int, how);
        QFETCH(bool, ok);
        QPointer<MessageFrm> window = new MessageFrm;
        window->setShowCloseButton(false);
        window->setMessage(QStringLiteral("Testo semplice"));
        window->open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->Command1->text(), QStringLiteral("Ok"));
        QCOMPARE(twipsX(window->Command1), 3360);
        QVERIFY(window->Command2->isVisible());
        QCOMPARE(window->Command2->text(), QStringLiteral("&Annulla"));
        // Command2 stands at 4800, the place Command1 takes when it is the sole button; here
        // Command1 moves left to 3360.
        QCOMPARE(twipsX(window->Command2), 4800);
        switch (how) {
        case 0:
            QTest::keyClick(window, Qt::Key_Escape);
            break;
        case 1:
            window->close();
            break;
        case 2:
            QTest::mouseClick(window->Command2, Qt::LeftButton);
            break;
        default:
            QTest::keyClick(window, Qt::Key_Return);
            break;
        }
        QVERIFY(!window->isVisible());
        QCOMPARE(window->OkPressed(), ok);
        flushDeletes();
        // Refusing unloads the window, while accepting only hides it. For "escape" ok is false, so
        // the pointer must be null; for "enter" it must still be set.
        QCOMPARE(window.isNull(), !ok);
        // After a refusal the pointer is already null and this does nothing; after Enter it frees
        // the hidden window.
        delete window.data();
    }

    // Unlike Escape in this mode, the close box does not count as OK, and the window deletes
    // itself.
    void closeBoxUnloadsInCloseButtonModeToo()
    {
        QPointer<MessageFrm> window = new MessageFrm;
        window->setShowCloseButton(true);
        window->open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->close();
        QVERIFY(!window->OkPressed());
        flushDeletes();
        QVERIFY(window.isNull());
    }

    void messageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        // Paragraphs come back joined by CR LF, and the closing \par adds no empty line at the
        // end.
        QTest::newRow("rtf") << "{\\rtf1 Primo\\par Secondo\\par }"
                             << "Primo\r\nSecondo";
        QTest::newRow("plain") << "Solo testo"
                               << "Solo testo";
        // Text without an RTF header is taken literally, so the tags must survive as characters
        // and not be read as HTML.
        QTest::newRow("markup stays text") << "<b>non grassetto</b>"
                                           << "<b>non grassetto</b>";
        // Both groups are left open; the text read up to the end must still appear.
        QTest::newRow("damaged rtf") << "{\\rtf1 {\\b aperto"
                                     << "aperto";
    }
    void messageText()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        ScriptedMessages messages;
        MessageFrm window;
        window.setMessage(text);
        QCOMPARE(window.TXTextControl1->document()->Text(), plain);
    }

    void linkFieldOpensOnlyThroughTheLinkRules()
    {
        RecordedDesktop desktop;
        ScriptedMessages messages;
        MessageFrm window;
        window.setMessage(QStringLiteral(
            "{\\rtf1 Vai a {\\field{\\*\\fldinst QFIELD WWW}{\\fldrslt https://www.example.org/}}"
            " o {\\field{\\*\\fldinst QFIELD WWW}{\\fldrslt file:///etc/passwd}}\\par }"));
        QCOMPARE(window.TXTextControl1->document()->FieldCount(), 2);
        // Fields are numbered from 1. Emitting the signal directly tests the window's handler
        // without having to find the link on screen.
        emit window.TXTextControl1->FieldClicked(1);
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(desktop->urls.at(0), QUrl(QStringLiteral("https://www.example.org/")));
        QVERIFY(messages->shown.isEmpty());
        emit window.TXTextControl1->FieldClicked(2);
        // The count is still 1 from the first link: the file address was not opened, and a message
        // was shown instead.
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(messages->texts().at(0).contains(QStringLiteral("caricamento del browser")));
    }

    void controlErrors()
    {
        ScriptedMessages messages;
        MessageFrm window;
        bool suppress = false;
        // Error 321 is swallowed: the handler sets suppress and shows nothing.
        emit window.TXTextControl1->Error(321, QStringLiteral("formato"), &suppress);
        QVERIFY(suppress);
        QVERIFY(messages->shown.isEmpty());
        // Reset so that the second check proves the handler set the flag again; error 20077 is
        // also suppressed, but its text appears as a warning.
        suppress = false;
        emit window.TXTextControl1->Error(20077, QStringLiteral("Immagine mancante"), &suppress);
        QVERIFY(suppress);
        QCOMPARE(messages->texts(), QStringList {QStringLiteral("Immagine mancante")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
    }

    void menuButtonPopsTheMessageMenu()
    {
        RecordingMenus menus;
        // The recorder has to be in place before the window is built, because the window registers
        // its text control while being constructed.
        SharedPopupMenus *previous = setAppSharedPopupMenus(&menus);
        {
            MessageFrm window;
            QCOMPARE(menus.targets.value(1), window.TXTextControl1);
            window.setMessage(QStringLiteral("Da copiare"));
            QTest::mouseClick(window.CSCmdBtn1, Qt::LeftButton);
            window.TXTextControl1->document()->SetSelStart(0);
            window.TXTextControl1->document()->SetSelLength(2);
            QTest::mouseClick(window.CSCmdBtn1, Qt::LeftButton);
            // The first click finds no selection and the second finds two characters selected,
            // which changes the copy caption. Each click sets caption and active form before the
            // popup, so the menu opens already prepared.
            QCOMPARE(menus.log,
                     QStringList({QStringLiteral("&Copia"), QStringLiteral("form 1"),
                                  QStringLiteral("popup"), QStringLiteral("&Copia selezione"),
                                  QStringLiteral("form 1"), QStringLiteral("popup")}));
            QCOMPARE(window.CSCmdBtn1->state(), 1);
        }
        // The inner block has destroyed the window, which must have withdrawn its control so that
        // the menus keep no dangling pointer.
        QCOMPARE(menus.targets.value(1), nullptr);
        // The recorder is local to this test, so the former menus return before it goes out of
        // scope.
        setAppSharedPopupMenus(previous);
    }

    // The expected values follow from the text: the button starts 240 twips below it, and the
    // outer height is 915 more. For 165 and 330 that gives 735 and 1650. The icon, 480 high, is
    // centred on the text: 165 + (330 - 480) / 2 = 90.
    void boxLayout_data()
    {
        QTest::addColumn<int>("textTop");
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<int>("buttonTop");
        QTest::addColumn<int>("outerHeight");
        QTest::addColumn<int>("iconTop");
        QTest::newRow("one line") << 165 << 330.0 << 735 << 1650 << 90;
        QTest::newRow("as high as the icon") << 165 << 480.0 << 885 << 1800 << 165;
        // (331 - 480) / 2 is -74.5; cut toward zero it is -74, so the icon lands at 91 and not 90.
        QTest::newRow("odd difference cut toward zero") << 165 << 331.0 << 736 << 1651 << 91;
        // The height is rounded before it is added: 1230.5 becomes 1230, and 165 + 1230 + 240 =
        // 1635. Rounding the sum 1635.5 to even would give 1636.
        QTest::newRow("half twip rounds to even") << 165 << 1230.5 << 1635 << 2550 << 540;
    }
    void boxLayout()
    {
        QFETCH(int, textTop);
        QFETCH(double, textHeight);
        const CustomMsgBoxLayout layout = LayoutCustomMsgBox(textTop, textHeight);
        QTEST(layout.buttonTop, "buttonTop");
        QTEST(layout.outerHeight, "outerHeight");
        QTEST(layout.iconTop, "iconTop");
    }

    void boxClientHeightKeepsTheBottomMargin()
    {
        // Without a frame of its own the stand-in is taken off: the button keeps 90 twips below.
        const CustomMsgBoxLayout layout = LayoutCustomMsgBox(165, 330);
        QCOMPARE(CustomMsgBoxClientHeight(layout.outerHeight, 0),
                 layout.buttonTop + CustomMsgBoxButtonHeight + 90);
        // A known frame height is simply taken off: 1650 - 405 = 1245.
        QCOMPARE(CustomMsgBoxClientHeight(layout.outerHeight, 405), 1245);
    }

    // The pieces appear in argument order, with no separator added between them.
    void feedbackPiecesInOrder()
    {
        ScriptedMessages messages;
        QPointer<CustomMsgBoxFrm> box = new CustomMsgBoxFrm;
        FillFeedbackBox(*box, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"));
        QCOMPARE(box->TXTextControl1->document()->Text(), QStringLiteral("BAC"));
        delete box.data();
    }

    void richSentenceKeepsItsFormatting()
    {
        QPointer<CustomMsgBoxFrm> box = new CustomMsgBoxFrm;
        FillFeedbackBox(*box, QStringLiteral("Tempo scaduto. "),
                        QStringLiteral("{\\rtf1 Risposta {\\b esatta}!\\par }"),
                        QStringLiteral(" Punti: 1"));
        RichTextDocument *document = box->TXTextControl1->document();
        const QString text = document->Text();
        // Only the two ends are compared, which leaves open whether the sentence's closing \par
        // remains as a break before the last piece.
        QVERIFY2(text.startsWith(QStringLiteral("Tempo scaduto. Risposta esatta!")),
                 qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral(" Punti: 1")));
        const int at = document->Find(QStringLiteral("esatta"));
        QVERIFY(at > 0);
        QTextCursor cursor(document->document());
        // charFormat() describes the character before the cursor, so the position goes one past
        // the start of the word to read its first letter.
        cursor.setPosition(at + 1);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        cursor.setPosition(document->Find(QStringLiteral("Risposta")) + 1);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
        delete box.data();
    }

    void boxGrowsWithItsText()
    {
        QPointer<CustomMsgBoxFrm> box = new CustomMsgBoxFrm;
        box->setMessage(QStringLiteral("Una riga"));
        const int oneLine = box->outerHeightTwips();
        const int textTop = pixelsToTwips(box->TXTextControl1->y());
        // Measured at the width the box gives its text, since wrapping decides the height; the
        // sizing function must then reproduce the box's own outer height.
        const int textHeight = box->TXTextControl1->document()->LayoutHeight(CustomMsgBoxTextWidth);
        QCOMPARE(oneLine, LayoutCustomMsgBox(textTop, textHeight).outerHeight);
        QCOMPARE(box->Command1->y(), twipsToPixels(textTop + textHeight + 240));
        box->setcSelStart(-1);
        box->setMessage(QStringLiteral("{\\rtf1 \\par due\\par tre\\par quattro\\par cinque}"));
        // The new text has five paragraphs, the first one empty. Four extra lines must add more
        // than 600 twips, a bound loose enough not to depend on the exact line height.
        QVERIFY(box->outerHeightTwips() > oneLine + 3 * 200);
        QVERIFY(box->Command1->geometry().bottom() < box->height());
        // Offscreen there is no frame: the button keeps its bottom margin inside the window.
        const int margin = pixelsToTwips(box->height() - box->Command1->geometry().bottom() - 1);
        // bottom() is the last pixel row inside the button, hence the extra 1 in the margin. The
        // 30 twips of tolerance absorb rounding between pixels and twips.
        QVERIFY2(qAbs(margin - 90) <= 30, qPrintable(QString::number(margin)));
        delete box.data();
    }

    void boxClosesByEnterAndEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void boxClosesByEnterAndEscape()
    {
        QFETCH(int, key);
        QPointer<CustomMsgBoxFrm> box = new CustomMsgBoxFrm;
        box->setMessage(QStringLiteral("Esatto"));
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(QApplication::focusWidget(), box->Command1);
        // The text hands its focus on to OK.
        box->TXTextControl1->setFocus();
        QCOMPARE(QApplication::focusWidget(), box->Command1);
        QTest::keyClick(box, Qt::Key(key));
        QVERIFY(!box->isVisible());
        flushDeletes();
        // Both keys make the box delete itself, so the test does not delete it.
        QVERIFY(box.isNull());
    }

    void shellDialogsShowTheFeedbackBoxInOrder()
    {
        ShellDialogs dialogs;
        QString seen;
        // The hook takes the place of showing the box, so the call returns without waiting for a
        // user and the text is read while the box still exists.
        dialogs.setFeedbackBoxShow(
            [&seen](CustomMsgBoxFrm &box) { seen = box.TXTextControl1->document()->Text(); });
        dialogs.showFeedbackBox(QStringLiteral("prima "), QStringLiteral("{\\rtf1 frase}"),
                                QStringLiteral(" dopo"));
        QCOMPARE(seen, QStringLiteral("prima frase dopo"));
        // With no dialog installed the answer is 2; once one is set, its return value is passed
        // through, here 0 for position 3.
        QCOMPARE(dialogs.manualCheck(1), 2);
        dialogs.setManualCheckDialog([](int position) { return position == 3 ? 0 : 1; });
        QCOMPARE(dialogs.manualCheck(3), 0);
    }

    void shellDialogsMessageWindowHasTheCloseButton()
    {
        ShellDialogs dialogs;
        QString caption;
        // showMessageWindow blocks until the window closes, so the check is queued first and runs
        // inside the modal loop; its Escape is what lets the call return.
        QTimer::singleShot(0, [&caption] {
            auto *window = qobject_cast<MessageFrm *>(QApplication::activeModalWidget());
            QVERIFY(window);
            caption = window->Command1->text();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        dialogs.showMessageWindow(QStringLiteral("{\\rtf1 Fine del questionario\\par }"));
        QCOMPARE(caption, QStringLiteral("&Chiudi"));
        flushDeletes();
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Escape merely hides a window in this mode, so finding no MessageFrm left shows that
        // showMessageWindow released it after use.
        QVERIFY(std::none_of(windows.begin(), windows.end(),
                             [](QWidget *w) { return qobject_cast<MessageFrm *>(w) != nullptr; }));
    }
};

QTEST_MAIN(tst_MessageWindows)
#include "tst_messagewindows.moc"
