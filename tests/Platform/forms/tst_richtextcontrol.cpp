#include "Platform/forms/RichTextControl.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The middle of the character at `position`, in viewport pixels.
QPoint pointOf(RichTextControl &control, int position)
{
    QTextDocument *doc = control.document()->document();
    const QTextBlock block = doc->findBlock(position);
    const QRectF rect = doc->documentLayout()->blockBoundingRect(block);
    const int rel = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(rel);
    const double x = (line.cursorToX(rel) + line.cursorToX(rel + 1)) / 2;
    const double y = rect.top() + line.y() + line.height() / 2;
    const double s = control.Zoom() / 100.0; // 15 twips per pixel in tests
    return QPoint(int(x * s) - control.horizontalScrollBar()->value(),
                  int(y * s) - control.verticalScrollBar()->value());
}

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
        const int at = control.document()->document()->find(probe).selectionStart() + 1;
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, pointOf(control, at));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(fields.size(), field ? 1 : 0);
        if (field)
            QCOMPARE(fields.at(0).at(0).toInt(), field);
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
            if (*code >= '0' && *code <= '9')
                *code = 0;
            else if (*code == 'a')
                *code = 'A';
        });
        QTest::keyClicks(&control, u"a1b2c"_qs);
        QCOMPARE(control.document()->Text(), u"Abc"_qs);
        QTest::keyClick(&control, Qt::Key_Backspace);
        QCOMPARE(control.document()->Text(), u"Ab"_qs);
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
        QTest::sendKeyEvent(QTest::Press, &control, Qt::Key_Egrave, u"è"_qs, Qt::NoModifier);
        QTest::keyClick(&control, Qt::Key_Left); // not a character: not reported
        QCOMPARE(codes, (QList<int> {8, 13, 0xE8}));
    }

    void readOnlyIgnoresTyping()
    {
        RichTextControl control;
        control.document()->SetText(u"fisso"_qs);
        control.show();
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
        QTRY_VERIFY(!moves.isEmpty());
        QCOMPARE(moves.last().at(2).toInt(), 300);
        QCOMPARE(moves.last().at(3).toInt(), 150);
    }

    void scrollBarsAndZoom()
    {
        RichTextControl control;
        control.resize(200, 100);
        QString text;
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
        QVERIFY(control.verticalScrollBar()->maximum() > range * 3 / 2);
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
        control.document()->SetText(QString(400, u'x').replace(u"xxxxx"_qs, u"xxxx "_qs));
        control.resize(100, 50);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const int narrow = control.LayoutHeight();
        control.resize(800, 50);
        QVERIFY(control.LayoutHeight() < narrow);
        control.document()->SetPageWidth(1500); // 100 pixels: the page decides, not the control
        QCOMPARE(control.LayoutHeight(), narrow);
    }

    void errorEventForwardedAndSuppressed()
    {
        ScriptedMessages messages;
        RichTextControl control;
        int number = 0;
        connect(&control, &RichTextControl::Error, this,
                [&](int n, const QString &, bool *suppress) {
                    number = n;
                    *suppress = n != 20077;
                });
        QVERIFY(control.document()->SetRTFText(
            u"{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"manca.bmp\"}{\\fldrslt }}}"_qs));
        QCOMPARE(number, 20077);
        QCOMPARE(messages->shown.size(), 1); // not suppressed: the control's own box
    }
};

QTEST_MAIN(TestRichTextControl)
#include "tst_richtextcontrol.moc"
