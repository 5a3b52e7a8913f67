// The answer dialog of a cloze gap: which page it shows, how the grid's ticks and the options
// follow each other, and what the caller reads after "&Ok", "&Annulla" and the close box.

#include "question/forms/ClozeFrm.h"

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include "engine/EngineFakes.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Gap 1 and 3 are choice gaps, gap 2 a text gap; the mask names no fourth gap.
constexpr int Question = 1;

// visualRect() answers in viewport coordinates, so the point is good only for events sent to the
// grid's viewport, not to the grid or the dialog.
QPoint cellCentre(QTableWidget *grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// Column 0 is the row's tick box and column 1 its text, and the two react differently to a click,
// so callers choose the column on purpose. The dialog must already be shown, or the cell has no
// dependable place on screen.
void clickCell(ClozeFrm &dialog, int row, int column)
{
    QTest::mouseClick(dialog.fpSpread1->viewport(), Qt::LeftButton, {},
                      cellCentre(dialog.fpSpread1, row, column));
}

// A click on an option's button, left of its caption.
void clickOption(QWidget *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Reads the text column from top to bottom. An alternative with empty text still gives an entry,
// so "Roma, Milano, Torino, empty" comes back as four strings and not three.
QStringList rows(const ClozeFrm &dialog)
{
    QStringList texts;
    for (int r = 0; r < dialog.fpSpread1->rowCount(); ++r)
        texts << dialog.fpSpread1->item(r, 1)->text();
    return texts;
}

// One character a row, top row first: "0100" is four rows with the second ticked. Comparing the
// whole string checks at once that the wanted row is ticked and that the others are clear.
QString ticks(const ClozeFrm &dialog)
{
    QString s;
    for (int r = 0; r < dialog.fpSpread1->rowCount(); ++r)
        s += dialog.rowTicked(r) ? u'1' : u'0';
    return s;
}

// "n" Nessuna risposta, "s" Seleziona la risposta, "-" neither.
QString choiceOption(const ClozeFrm &dialog)
{
    return dialog.Option1[0]->isChecked() ? QStringLiteral("n")
        : dialog.Option1[1]->isChecked()  ? QStringLiteral("s")
                                          : QStringLiteral("-");
}

} // namespace

// The cases share one questionnaire, run state and text source, put in place once by
// initTestCase() and not changed afterwards. Each case builds its own dialog and gives it the
// question, then the gap, then, where one is needed, the stored answer, so ticks and typed text do
// not pass from case to case.
class TestClozeFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QuestionRecord q = makeQuestion(QuestionType::Cloze, 3);
        // One character a gap: "1" makes a choice gap and "0" a text gap. Gap 4 falls past the end
        // of the string, which pages() uses.
        q.ClozeChoiceMask = QStringLiteral("101");
        AppQuestionnaire().data() = makeQuestionnaire({q});
        AppRunState() = RunState();
        // Positions count from 1, so index 0 is a filler and position 1 leads to question 1.
        AppRunState().QuestionOrder = {0, Question};
        AppRunState().RunQuestionCount = 1;
        // One block a gap. Gap 1 has three names, and the line feed after "Torino" opens a fourth,
        // empty line, hence the four-character tick strings in the tests below. Gap 3 is a choice
        // gap with nothing to list.
        m_texts.answerBlocks[Question]
            = {QStringLiteral("Roma\r\nMilano\r\nTorino\n"), QString(), QString()};
        AppEngineServices().texts = &m_texts;
    }
    // The services hold a bare pointer to m_texts, a member of this object, so they are reset
    // while the object still exists.
    void cleanupTestCase() { AppEngineServices() = EngineServices(); }

    // Covers both kinds of gap and the two edges: a choice gap left without alternatives keeps its
    // choice page, and a gap the mask does not reach falls back to the text page.
    void pages_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QStringList>("alternatives");
        QTest::newRow("choice gap, trailing line feed gives an empty last row")
            << 1 << true
            << QStringList {QStringLiteral("Roma"), QStringLiteral("Milano"),
                            QStringLiteral("Torino"), QString()};
        QTest::newRow("text gap") << 2 << false << QStringList();
        QTest::newRow("choice gap whose block cannot be read") << 3 << true << QStringList();
        QTest::newRow("gap beyond the mask is a text gap") << 4 << false << QStringList();
    }
    void pages()
    {
        QFETCH(int, gap);
        QFETCH(bool, choice);
        QFETCH(QStringList, alternatives);
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(gap);
        // The text an unanswered gap holds, built from its number: gap 2 gives "__02__". The
        // dialog has to take it as no answer and not as a text to show.
        dialog.setAnswerText(QStringLiteral("__0%1__").arg(gap));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Risposta..."));
        // Tab 0 is the page of alternatives and tab 1 the text page; exactly one of them may be
        // visible.
        QCOMPARE(dialog.fpTabPro1->isTabVisible(0), choice);
        QCOMPARE(dialog.fpTabPro1->isTabVisible(1), !choice);
        QCOMPARE(dialog.fpTabPro1->tabText(choice ? 0 : 1), QStringLiteral("Risposta"));
        QCOMPARE(rows(dialog), alternatives);
        // The placeholder pre-fills nothing: no row ticked, and on both pages "Nessuna
        // risposta", which is what the gap holds.
        if (choice) {
            // The expected string is as long as the list of alternatives: "0000" for gap 1, and
            // empty for gap 3, which has no rows.
            QCOMPARE(ticks(dialog), QString(alternatives.size(), u'0'));
            QCOMPARE(choiceOption(dialog), QStringLiteral("n"));
        } else {
            QVERIFY(dialog.Option2[0]->isChecked());
            QCOMPARE(dialog.Text1->text(), QString());
        }
        // The placeholder must not come back as an answer, and a dialog that was just filled does
        // not count as cancelled.
        QCOMPARE(dialog.AnswerText(), QString());
        QVERIFY(!dialog.CancelPressed());
    }

    // The stored answer is compared with the alternatives letter for letter. "Milano" ticks the
    // second row; "milano" and "Napoli" tick nothing and leave the no-answer option chosen, as if
    // the gap were empty.
    void answerPreFillsTheChoice_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("option");
        QTest::newRow("exact match")
            << QStringLiteral("Milano") << QStringLiteral("0100") << QStringLiteral("s");
        QTest::newRow("case differs")
            << QStringLiteral("milano") << QStringLiteral("0000") << QStringLiteral("n");
        QTest::newRow("no such alternative")
            << QStringLiteral("Napoli") << QStringLiteral("0000") << QStringLiteral("n");
    }
    void answerPreFillsTheChoice()
    {
        QFETCH(QString, answer);
        QFETCH(QString, ticked);
        QFETCH(QString, option);
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(1);
        dialog.setAnswerText(answer);
        QCOMPARE(ticks(dialog), ticked);
        QCOMPARE(choiceOption(dialog), option);
    }

    // One dialog goes through the whole series, so each click starts from the ticks the one before
    // it left, and the order of the steps matters. At most one row is ticked at a time, and the
    // option follows: "s" while a row is ticked, "n" when none is.
    void gridClicks()
    {
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(1);
        dialog.show();
        // The clicks are aimed at positions on screen, so the window must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickCell(dialog, 0, 1); // the text ticks its row
        QCOMPARE(ticks(dialog), QStringLiteral("1000"));
        QCOMPARE(choiceOption(dialog), QStringLiteral("s"));
        clickCell(dialog, 2, 1); // another text moves the tick
        QCOMPARE(ticks(dialog), QStringLiteral("0010"));
        QCOMPARE(dialog.AnswerText(), QStringLiteral("Torino"));
        clickCell(dialog, 2, 0); // the ticked row's box clears it
        QCOMPARE(ticks(dialog), QStringLiteral("0000"));
        QCOMPARE(choiceOption(dialog), QStringLiteral("n"));
        clickCell(dialog, 1, 0); // a clear box ticks, and clears the others
        QCOMPARE(ticks(dialog), QStringLiteral("0100"));
        QCOMPARE(choiceOption(dialog), QStringLiteral("s"));
        // Here a tick goes with an empty answer: AnswerText() alone does not tell this choice from
        // no answer at all, so the ticks are compared as well.
        clickCell(dialog, 3, 1); // the empty last row can be chosen
        QCOMPARE(ticks(dialog), QStringLiteral("0001"));
        QCOMPARE(dialog.AnswerText(), QString());
    }

    // The opposite direction to gridClicks(): there a tick moves the option, here choosing the
    // no-answer option removes the tick that "Roma" had put on the first row.
    void noAnswerClearsTheTick()
    {
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(1);
        dialog.setAnswerText(QStringLiteral("Roma"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickOption(dialog.Option1[0]);
        QCOMPARE(ticks(dialog), QStringLiteral("0000"));
        // The Ok button hides the dialog without destroying it, so the caller can still read the
        // answer and the cancel flag from it.
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        QVERIFY(!dialog.CancelPressed());
        QCOMPARE(dialog.AnswerText(), QString());
    }

    // The chosen option decides the answer, not the text box alone: "Dante" is the answer while
    // the second option is on, and an empty string once the first one is clicked.
    void typedThenNoAnswer()
    {
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.Text1, QStringLiteral("Dante"));
        QVERIFY(dialog.Option2[1]->isChecked()); // typing selects "Inserisci la risposta"
        QCOMPARE(dialog.AnswerText(), QStringLiteral("Dante"));
        clickOption(dialog.Option2[0]);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.AnswerText(), QString());
        QVERIFY(!dialog.CancelPressed());
    }

    // A text gap shown with a stored answer has it selected, so the first key typed replaces it.
    // Focus and selection are polled because they may settle only after the window is exposed,
    // when events are processed.
    void textGapPreFilledAndSelected()
    {
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(2);
        dialog.setAnswerText(QStringLiteral("Petrarca"));
        QVERIFY(dialog.Option2[1]->isChecked());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(dialog.Text1->hasFocus());
        QTRY_COMPARE(dialog.Text1->selectedText(), QStringLiteral("Petrarca"));
    }

    // The keyboard starts where the answer is given: on the alternatives, at the ticked one,
    // or in the text box; an arrow then moves from alternative to alternative and one Tab
    // leaves them.
    void opensWithTheKeyboardOnTheAnswer_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("focus");
        // The grid row expected to be current, counted from 0; -1 means that the keyboard starts
        // outside the grid and the row checks are left out.
        QTest::addColumn<int>("row");
        QTest::newRow("choice gap without an answer: the first alternative")
            << 1 << QStringLiteral("__01__") << QStringLiteral("fpSpread1") << 0;
        QTest::newRow("choice gap answered: the ticked alternative")
            << 1 << QStringLiteral("Torino") << QStringLiteral("fpSpread1") << 2;
        QTest::newRow("choice gap without alternatives: Ok")
            << 3 << QStringLiteral("__03__") << QStringLiteral("Command1") << -1;
        QTest::newRow("text gap: the text box")
            << 2 << QStringLiteral("__02__") << QStringLiteral("Text1") << -1;
    }
    void opensWithTheKeyboardOnTheAnswer()
    {
        QFETCH(int, gap);
        QFETCH(QString, answer);
        QFETCH(QString, focus);
        QFETCH(int, row);
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(gap);
        dialog.setAnswerText(answer);
        dialog.show();
        // Qt reports a focus widget only for the active window, so being exposed is not enough
        // here and the dialog is made active.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Gives an empty name while nothing has the focus, so the polling below can go on instead
        // of reading through a null pointer.
        const auto focusName = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QString();
        };
        QTRY_COMPARE(focusName(), focus);
        if (row < 0)
            return;
        QCOMPARE(dialog.fpSpread1->currentRow(), row);
        // Both rows tested have one below them: 0 moves to 1, and 2 moves to 3, the empty last
        // alternative.
        QTest::keyClick(dialog.fpSpread1, Qt::Key_Down);
        QCOMPARE(dialog.fpSpread1->currentRow(), row + 1);
        // A table widget by default uses Tab to go from cell to cell; here a single Tab has to
        // leave the grid for the Ok button.
        QTest::keyClick(dialog.fpSpread1, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Command1"));
    }

    // A plain click comes first, as with a real mouse, and then the double click on the same cell.
    // Both land on the text column, where clicking again keeps the tick; the box column would
    // clear it, as gridClicks() shows.
    void doubleClickIsOk()
    {
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint at = cellCentre(dialog.fpSpread1, 1, 1);
        QTest::mouseClick(dialog.fpSpread1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dialog.fpSpread1->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(dialog.isHidden());
        QVERIFY(!dialog.CancelPressed());
        QCOMPARE(dialog.AnswerText(), QStringLiteral("Milano"));
    }

    void cancelAndCloseBox_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Annulla") << false;
        QTest::newRow("close box") << true;
    }
    // Both ways out must end alike, hidden and marked as cancelled, even though a text was typed
    // before. The caller therefore has to ask CancelPressed() before it uses the answer.
    void cancelAndCloseBox()
    {
        QFETCH(bool, closeBox);
        ClozeFrm dialog;
        dialog.setRecordIndex(1);
        dialog.setFieldNumber(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.Text1, QStringLiteral("Boccaccio"));
        if (closeBox)
            QVERIFY(!dialog.close()); // refused: the dialog only hides, to be read
        else
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        QVERIFY(dialog.CancelPressed());
    }

private:
    // Lent by pointer to the engine services from initTestCase() to cleanupTestCase(), so it has
    // to live as long as the test object.
    FakeTextBlocks m_texts;
};

// The class carries Q_OBJECT and is defined in a .cpp file, so its moc output has to be included
// after it.
QTEST_MAIN(TestClozeFrm)
#include "tst_clozefrm.moc"
