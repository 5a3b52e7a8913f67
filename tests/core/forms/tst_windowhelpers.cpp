/*
 * Checks the small helpers that the question windows share: colouring the answer under the
 * pointer, widening a combo box's list, selecting text and opening a menu. Each helper works on
 * the widget it is handed, so the tests need no application state. The colouring depends on the
 * question's settings and on the widget's Tag property, which holds the colour to go back to.
 */
#include "core/forms/WindowHelpers.h"

#include "core/DrawingHelpers.h"
#include "core/QuestionRecord.h"

#include "Platform/forms/RichTextControl.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

class TestWindowHelpers : public QObject
{
    Q_OBJECT

private slots:
    void highlight_data()
    {
        // The type and the keep flag decide together what leaving does. Types 1 and 4 keep the
        // colour when the flag is set, type 3 loses it in spite of the flag, and type 2 keeps it
        // without the flag.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("highlightedAfterLeaving");
        QTest::newRow("choice, marked") << 1 << true << true;
        QTest::newRow("choice, not marked") << 1 << false << false;
        QTest::newRow("true/false always returns") << 3 << true << false;
        QTest::newRow("matching, set") << 4 << true << true;
        QTest::newRow("open answer: nothing on leaving") << 2 << false << true;
    }
    void highlight()
    {
        QFETCH(int, type);
        QFETCH(bool, keep);
        QFETCH(bool, highlightedAfterLeaving);
        QuestionRecord q;
        q.HighlightSelected = -1;
        // Red sits in the lowest byte: 0x00FFFF has red 255, green 255 and blue 0, the QColor(255,
        // 255, 0) expected below.
        q.HighlightColor = 0x00FFFF; // yellow
        q.QuestionType = QuestionType(type);
        QLabel answer;
        // Must be set before the first call, because this is the background that leaving restores.
        answer.setProperty("Tag", 0xFFFFFF);
        HighlightChoice(&answer, q, keep, true);
        QCOMPARE(answer.palette().color(answer.backgroundRole()), QColor(255, 255, 0));
        HighlightChoice(&answer, q, keep, false);
        // Compares two booleans: whether the label is still yellow, and whether the row says it
        // should be.
        QCOMPARE(answer.palette().color(answer.backgroundRole()) == QColor(255, 255, 0),
                 highlightedAfterLeaving);
    }

    void answerTextHighlightedThroughItsDocument()
    {
        // A rich-text control paints its document's background over its palette.
        QuestionRecord q;
        q.HighlightSelected = -1;
        q.HighlightColor = 0x00FFFF;
        q.QuestionType = QuestionType(1);
        RichTextControl answer;
        answer.setProperty("Tag", QStringLiteral("-1")); // loaded without a colour of its own
        HighlightChoice(&answer, q, false, true);
        QCOMPARE(answer.document()->BackColor(), 0x00FFFF);
        HighlightChoice(&answer, q, false, false);
        // A Tag of -1 brings back the document's state of having no colour, not a colour computed
        // from that number.
        QCOMPARE(answer.document()->BackColor(), -1);
        // The Tag is text here and a number in the label test; the helper has to read both.
        // 0xEEDDCC is stored as "15654348" and must return as the same value.
        answer.setProperty("Tag", QString::number(0xEEDDCC));
        HighlightChoice(&answer, q, false, true);
        HighlightChoice(&answer, q, false, false);
        QCOMPARE(answer.document()->BackColor(), 0xEEDDCC);
    }

    void noHighlightWhenTheQuestionHasNone()
    {
        // HighlightSelected keeps its default, so the colour set on the next line must have no
        // effect.
        QuestionRecord q;
        q.HighlightColor = 0x00FFFF;
        q.QuestionType = QuestionType(3);
        QLabel answer;
        const QColor before = answer.palette().color(answer.backgroundRole());
        HighlightChoice(&answer, q, false, true);
        QCOMPARE(answer.palette().color(answer.backgroundRole()), before);
    }

    void comboDropDown()
    {
        QComboBox empty;
        // With no items there is nothing to measure, and the helper reports that with false.
        QVERIFY(!FitComboDropDownWidth(&empty));
        QComboBox combo;
        combo.resize(40, 20);
        combo.addItem(QStringLiteral("una risposta piuttosto lunga da associare"));
        QVERIFY(FitComboDropDownWidth(&combo));
        // The width goes to the list's view, so the list can be wider than the 40 pixels of the
        // box itself.
        const int fitted = combo.view()->minimumWidth();
        QVERIFY(fitted > 40);
        QVERIFY(FitComboDropDownWidth(&combo)); // already wide enough: unchanged
        QCOMPARE(combo.view()->minimumWidth(), fitted);
    }

    void selectAllOnlyInTextFields()
    {
        QLineEdit edit(QStringLiteral("testo"));
        SelectAllText(&edit);
        QCOMPARE(edit.selectedText(), QStringLiteral("testo"));
        QCheckBox box(QStringLiteral("casella"));
        SelectAllText(&box); // nothing to select, nothing happens
        SelectAllText(nullptr);
    }

    void popupOfAMissingSubmenuIsIgnored()
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&File"));
        // The menu bar has one menu, so index 5 is out of range. This test has no comparison: it
        // passes if both calls return.
        ShowPopupMenu(&window, 5);
        ShowPopupMenu(nullptr, 0);
    }
};

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"
