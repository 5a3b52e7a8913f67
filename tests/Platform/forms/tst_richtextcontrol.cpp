/*
 * Drives a RichTextControl with real mouse and key events and checks the signals it gives, the
 * text of its document and its scroll state. Most tests build their own control, show it and wait
 * for the window where the layout or focus must be real before sending events. The field tests
 * share one RTF text, and pointOf turns a position in the document into the place to click.
 * Lengths the control reports or takes in twips are compared at 15 to the pixel.
 */
#include "Platform/forms/RichTextControl.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The middle of the character at `position`, in viewport pixels.
QPoint pointOf(RichTextControl &control, int position)
{
    // The position must lie in laid-out text: the line is taken from the block's layout, which
    // knows the character's place only after layout.
    QTextDocument *doc = control.document()->document();
    const QTextBlock block = doc->findBlock(position);
    const QRectF rect = doc->documentLayout()->blockBoundingRect(block);
    const int rel = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(rel);
    // Halfway between the cursor places before and after the character, so a click cannot fall on
    // the boundary with its neighbour.
    const double x = (line.cursorToX(rel) + line.cursorToX(rel + 1)) / 2;
    // The line's y counts from the top of its block, hence the block's own top is added.
    const double y = rect.top() + line.y() + line.height() / 2;
    // The layout is measured without zoom while the viewport shows it scaled and scrolled. At zoom
    // 200 a character at x 50 in the layout is at 100 in the viewport, less the scrolled distance.
    const double s = control.Zoom() / 100.0; // 15 twips per pixel in tests
    return QPoint(int(x * s) - control.horizontalScrollBar()->value(),
                  int(y * s) - control.verticalScrollBar()->value());
}

// Two fields, numbered from 1 in text order: the gap is 1, the link is 2. Only the fldrslt parts
// show as text, so searches for "01" and "quorilo" land inside the fields, and "Completa" and
// "fine" outside them.
const QString Question
    = u"{\\rtf1 Completa: la {\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}} e "
      "il {\\field{\\*\\fldinst QFIELD WWW}{\\fldrslt www.quorilo.example}} fine.\\par }"_qs;

} // namespace

class TestRichTextControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void fieldClick_data()
    {
        // The probe is the text to click on; field is the number expected, 0 for no field. The
        // rows with another zoom fail if the control looks up the click without undoing the scale.
        QTest::addColumn<QString>("probe");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("zoom");
        QTest::newRow("gap") << u"01"_qs << 1 << 100;
        QTest::newRow("link") << u"quorilo"_qs << 2 << 100;
        QTest::newRow("plain text") << u"Completa"_qs << 0 << 100;
        QTest::newRow("link at zoom 200") << u"quorilo"_qs << 2 << 200;
        QTest::newRow("plain at zoom 50") << u"fine"_qs << 0 << 50;
    }
    void fieldClick()
    {
        QFETCH(QString, probe);
        QFETCH(int, field);
        QFETCH(int, zoom);
        RichTextControl control;
        control.resize(600, 200);
        control.SetZoom(zoom);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QVERIFY(control.document()->SetRTFText(Question));
        QSignalSpy fields(&control, &RichTextControl::FieldClicked);
        QSignalSpy clicks(&control, &RichTextControl::Click);
        // One past the start is the probe's second character, well inside the field or word.
        const int at = control.document()->document()->find(probe).selectionStart() + 1;
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, pointOf(control, at));
        // Click comes with each click on the text, in a field or not; FieldClicked comes in
        // addition, and only for a field.
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(fields.size(), field ? 1 : 0);
        if (field)
            QCOMPARE(fields.at(0).at(0).toInt(), field);
    }

    // A keyboard step and where it leaves the keyboard: the focused widget and, in the control,
    // the field it is on; a "click" is a FieldClicked the step gave.
    void fieldsFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("keyboardFields");
        QTest::addColumn<QStringList>("steps"); // key: focus/field, or key: click field
        // "Tab text 1" means that after Tab the widget named "text" has the focus and field 1 is
        // current. Going forward, the fields come in order and then the next widget; going back,
        // the control is entered at its last field, 2. Outside the control KeyboardField is 0.
        QTest::newRow("fields reached")
            << true
            << QStringList {u"Tab text 1"_qs,     u"Space click 1"_qs,   u"Tab text 2"_qs,
                            u"Return click 2"_qs, u"Tab after 0"_qs,     u"Backtab text 2"_qs,
                            u"Backtab text 1"_qs, u"Backtab before 0"_qs};
        // With keyboard fields off the control is a single Tab stop and Space gives no click.
        QTest::newRow("fields not reached")
            << false << QStringList {u"Tab text 0"_qs, u"Space text 0"_qs, u"Tab after 0"_qs};
    }
    void fieldsFromTheKeyboard()
    {
        QFETCH(bool, keyboardFields);
        QFETCH(QStringList, steps);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        before->setObjectName(u"before"_qs);
        auto *control = new RichTextControl(&window);
        control->setObjectName(u"text"_qs);
        auto *after = new QLineEdit(&window);
        after->setObjectName(u"after"_qs);
        // The casts give the braced list one element type; with mixed pointer types the loop would
        // not compile.
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(control),
                           static_cast<QWidget *>(after)})
            layout->addWidget(w);
        control->SetKeyboardFields(keyboardFields);
        QVERIFY(control->document()->SetRTFText(Question));
        window.resize(600, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QSignalSpy fields(control, &RichTextControl::FieldClicked);
        for (const QString &step : steps) {
            const QStringList parts = step.split(u' ');
            const QString key = parts.at(0);
            // Emptied before each step, so that a click counted below belongs to this step alone.
            fields.clear();
            // Keys go to whatever holds the focus now, as a user's would, so each step starts
            // where the one before it ended.
            QWidget *focus = QApplication::focusWidget();
            if (key == u"Tab")
                QTest::keyClick(focus, Qt::Key_Tab);
            else if (key == u"Backtab")
                QTest::keyClick(focus, Qt::Key_Tab, Qt::ShiftModifier);
            else if (key == u"Space")
                QTest::keyClick(focus, Qt::Key_Space);
            else
                QTest::keyClick(focus, Qt::Key_Return);
            // A click step checks the signal and its field number only; where the focus stays is
            // seen from the next step.
            if (parts.at(1) == u"click") {
                QCOMPARE(fields.size(), 1);
                QCOMPARE(fields.at(0).at(0).toInt(), parts.at(2).toInt());
                continue;
            }
            // Any other step must give no click; the step's text is shown on failure, since one
            // row runs many steps.
            QVERIFY2(fields.isEmpty(), qPrintable(step));
            QCOMPARE(QApplication::focusWidget()->objectName(), parts.at(1));
            QCOMPARE(control->KeyboardField(), parts.at(2).toInt());
        }
    }

    // The field the keyboard is on is drawn as a selection; a click into the text leaves it.
    void keyboardFieldShownAndLeftByTheMouse()
    {
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *control = new RichTextControl(&window);
        control->setGeometry(0, 40, 600, 200);
        control->SetKeyboardFields(true);
        QVERIFY(control->document()->SetRTFText(Question));
        window.resize(600, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        // Taken before the keyboard reaches a field, to compare with the marked picture below.
        const QImage plain = control->viewport()->grab().toImage();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(control->KeyboardField(), 1);
        const int gap = control->document()->document()->find(u"01"_qs).selectionStart();
        const QPoint inGap = pointOf(*control, gap);
        const QImage marked = control->viewport()->grab().toImage();
        // The pixel lies three above the middle of the gap's "0". It has to be background, not
        // part of a letter, for the exact match with the highlight colour to hold.
        QCOMPARE(marked.pixelColor(inGap.x(), inGap.y() - 3),
                 control->palette().color(QPalette::Highlight));
        // The same pixel had another colour before, so the highlight comes from the keyboard field
        // and not from the text's usual background.
        QVERIFY(plain.pixelColor(inGap.x(), inGap.y() - 3)
                != control->palette().color(QPalette::Highlight));
        const int word = control->document()->document()->find(u"fine"_qs).selectionStart();
        // "fine" is outside both fields, so the click leaves field 1 without entering another.
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, pointOf(*control, word));
        QCOMPARE(control->KeyboardField(), 0);
    }

    void keyFilterMayDiscard()
    {
        RichTextControl control;
        control.SetEditable(true);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        control.setFocus();
        // Digits are refused, "a" is typed as "A".
        connect(&control, &RichTextControl::KeyPress, this, [](int *code) {
            // The handler answers through the pointer: 0 drops the key, another value is typed in
            // its place. "a1b2c" thus becomes "A", nothing, "b", nothing, "c".
            if (*code >= '0' && *code <= '9')
                *code = 0;
            else if (*code == 'a')
                *code = 'A';
        });
        QTest::keyClicks(&control, u"a1b2c"_qs);
        QCOMPARE(control.document()->Text(), u"Abc"_qs);
        QTest::keyClick(&control, Qt::Key_Backspace);
        QCOMPARE(control.document()->Text(), u"Ab"_qs);
        // Home puts the caret before "A", so Delete takes that letter and leaves "b"; Return then
        // breaks the line before it, which Text() gives as CR LF.
        QTest::keyClick(&control, Qt::Key_Home);
        QTest::keyClick(&control, Qt::Key_Delete);
        QCOMPARE(control.document()->Text(), u"b"_qs);
        QTest::keyClick(&control, Qt::Key_Return);
        QCOMPARE(control.document()->Text(), u"\r\nb"_qs);
    }

    void keyCodesReported()
    {
        RichTextControl control;
        control.SetEditable(true);
        control.show();
        QList<int> codes;
        connect(&control, &RichTextControl::KeyPress, this, [&](int *code) { codes << *code; });
        QTest::keyClick(&control, Qt::Key_Backspace);
        QTest::keyClick(&control, Qt::Key_Return);
        // The character is passed along because Qt::Key_Egrave is 0xC8, the capital; the 0xE8
        // expected below can only come from the typed "è".
        QTest::sendKeyEvent(QTest::Press, &control, Qt::Key_Egrave, u"è"_qs, Qt::NoModifier);
        QTest::keyClick(&control, Qt::Key_Left); // not a character: not reported
        QCOMPARE(codes, (QList<int> {8, 13, 0xE8}));
    }

    void readOnlyIgnoresTyping()
    {
        RichTextControl control;
        control.document()->SetText(u"fisso"_qs);
        control.show();
        // SetEditable is not called, so a control is read-only from the start, and typing into it
        // does not even raise KeyPress.
        QSignalSpy keys(&control, &RichTextControl::KeyPress);
        QTest::keyClicks(&control, u"xyz"_qs);
        QCOMPARE(control.document()->Text(), u"fisso"_qs);
        QCOMPARE(keys.size(), 0);
        // but text can still be selected, for copying
        QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(control.document()->SelText(), u"fisso"_qs);
    }

    void caretAtEndThenTyping()
    {
        RichTextControl control;
        control.SetEditable(true);
        control.show();
        control.document()->SetText(u"inizio"_qs);
        // -1 stands for the end of the text, 0 for its start; typed text goes in at the caret.
        control.SetSelStart(-1);
        QTest::keyClicks(&control, u" fine"_qs);
        QCOMPARE(control.document()->Text(), u"inizio fine"_qs);
        control.SetSelStart(0);
        QTest::keyClicks(&control, u">"_qs);
        QCOMPARE(control.document()->Text(), u">inizio fine"_qs);
    }

    void mouseMoveInTwips()
    {
        RichTextControl control;
        control.resize(300, 100);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy moves(&control, &RichTextControl::MouseMove);
        QTest::mouseMove(control.viewport(), QPoint(20, 10));
        // The move may be delivered after mouseMove returns, so the test waits for it.
        QTRY_VERIFY(!moves.isEmpty());
        // The position is in twips: 20 pixels by 15 is 300, 10 by 15 is 150.
        QCOMPARE(moves.last().at(2).toInt(), 300);
        QCOMPARE(moves.last().at(3).toInt(), 150);
    }

    void scrollBarsAndZoom()
    {
        RichTextControl control;
        control.resize(200, 100);
        QString text;
        // Fifty lines are far more than 100 pixels can hold, so there is a range to scroll.
        for (int i = 0; i < 50; ++i)
            text += u"riga %1\n"_qs.arg(i);
        control.document()->SetText(text);
        control.SetScrollBars(RichTextControl::NoScrollBars);
        QCOMPARE(control.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        control.SetScrollBars(RichTextControl::Vertical);
        QCOMPARE(control.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const int range = control.verticalScrollBar()->maximum();
        QVERIFY(range > 0);
        control.SetZoom(200);
        // The range is the height of the text less that of the viewport. Twice the zoom about
        // doubles the text: 800 over a viewport of 100 goes from 700 to 1500. Half as much again
        // leaves room for rounding.
        QVERIFY(control.verticalScrollBar()->maximum() > range * 3 / 2);
        // A zoom above the limit is cut to 400, not refused.
        control.SetZoom(1000);
        QCOMPARE(control.Zoom(), 400);
        // The caret put at the end is scrolled into view.
        control.SetZoom(100);
        control.SetSelStart(-1);
        QCOMPARE(control.verticalScrollBar()->value(), control.verticalScrollBar()->maximum());
    }

    void layoutHeightFollowsWidth()
    {
        RichTextControl control;
        // Each run of five becomes four letters and a space, giving 80 short words, so that lines
        // can break and the height depends on the width.
        control.document()->SetText(QString(400, u'x').replace(u"xxxxx"_qs, u"xxxx "_qs));
        control.resize(100, 50);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const int narrow = control.LayoutHeight();
        control.resize(800, 50);
        QVERIFY(control.LayoutHeight() < narrow);
        control.document()->SetPageWidth(1500); // 100 pixels: the page decides, not the control
        // The control is still 800 wide, yet the height is that of the 100-pixel control, since
        // 1500 twips are 100 pixels.
        QCOMPARE(control.LayoutHeight(), narrow);
    }

    void errorEventForwardedAndSuppressed()
    {
        ScriptedMessages messages;
        RichTextControl control;
        int number = 0;
        connect(&control, &RichTextControl::Error, this,
                [&](int n, const QString &, bool *suppress) {
                    // Suppress becomes true for every number but 20077, so a different error would
                    // show no box and the count below would fail.
                    number = n;
                    *suppress = n != 20077;
                });
        // The handler is connected first because the error comes while the text loads. The missing
        // picture raises it, but the load itself still succeeds.
        QVERIFY(control.document()->SetRTFText(
            u"{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"manca.bmp\"}{\\fldrslt }}}"_qs));
        QCOMPARE(number, 20077);
        QCOMPARE(messages->shown.size(), 1); // not suppressed: the control's own box
    }
};

QTEST_MAIN(TestRichTextControl)
#include "tst_richtextcontrol.moc"
