// The answer controls of the question window under the respondent's mouse and keys: the choice
// boxes with their maximum and the typed "other" text, the true/false marks, the hover
// highlight, the typed answer's key filter, the list choices and the cloze gaps.

#include "AnswerTestRun.h"

#include "question/forms/ClozeFrm.h"
#include "question/forms/IconsFrm.h"

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "core/Environment.h"
#include "core/StatusBar.h"

#include "support/QuestionnaireBuilder.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

namespace {

// Has to differ from the usual background of the answer texts, or the highlight checks could not
// tell the two apart.
const QColor Highlight(255, 255, 0);

// A list question whose rows are 600 twips high.
QuestionRecord listQuestion(QuestionType type, int answers)
{
    QuestionRecord q = makeQuestion(type, answers);
    q.RowHeight = 600;
    return q;
}

// The maximum goes in as given, zero and negative values included, because the tests check how the
// window treats them.
QuestionRecord choiceQuestion(int answers, int maximum)
{
    QuestionRecord q = listQuestion(QuestionType::MultipleChoice, answers);
    q.MaxAnswers = qint16(maximum);
    return q;
}

// Types a character as the keyboard gives it, national letters included.
void typeCharacter(QWidget *box, QChar c)
{
    // A line break has to arrive as the Return key, since that is what the Enter rule of the typed
    // answer is tested with.
    if (c == u'\n') {
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    // QTest's own key functions map plain ASCII characters to keys, which leaves out letters such
    // as "à". Here the key code says nothing and the character travels in the event's text, so the
    // control has to go by that text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
}

// The answers are numbered from 1, while the controls that show them are indexed from 0: "Risposta
// 1" stands in TXTextControl2.at(0).
QByteArray listBlock(int answers)
{
    QStringList texts;
    for (int i = 0; i < answers; ++i)
        texts << QStringLiteral("Risposta %1").arg(i + 1);
    return QuestionnaireBuilder::questionBlock(QStringLiteral("Domanda"), texts);
}

// Joins the Tag of the boxes in index order, one character for a box: "010" means that the second
// of three is marked. A box without a Tag adds nothing, so the string would come out shorter and
// the comparison fail.
QString marks(const QList<QLabel *> &boxes)
{
    QString s;
    for (const QLabel *box : boxes)
        s += box->property("Tag").toString();
    return s;
}

// Points at the middle of a control. The control that held the pointer takes the first move,
// which tells it the pointer has left; the second reaches the control under the pointer.
void pointAt(QWidget *control)
{
    QWidget *target = control;
    // A rich text control gets its mouse events on its viewport, so the moves have to be sent
    // there and not to the control itself.
    if (auto *text = qobject_cast<RichTextControl *>(control))
        target = text->viewport();
    QTest::mouseMove(target, target->rect().center());
    // One pixel further on, so that the second event is a real change of position while still
    // close to the middle.
    QTest::mouseMove(target, target->rect().center() + QPoint(1, 0));
}

// The background an answer text shows: a colour value, negative for the control's usual one.
qint32 background(RichTextControl *text)
{
    return text->document()->BackColor();
}

// The question text of a cloze question with two gaps.
QByteArray clozeBlock(const QStringList &firstGapAlternatives)
{
    // Three fields: two carry a gap number and the last has none, for the check that such a field
    // opens no dialog. Field numbers in the tests follow this order, from 1 to 3.
    const QByteArray rtf
        = QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 La capitale: "
                            "{\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}}, il poeta: "
                            "{\\field{\\*\\fldinst QFIELD CLZ__02__}{\\fldrslt __02__}}; "
                            "{\\field{\\*\\fldinst QFIELD CLZ____}{\\fldrslt ____}}\\par }");
    QByteArray block = QuestionnaireBuilder::storedDocument(rtf);
    // One paragraph for each alternative of the first gap, so two strings become two rows in the
    // dialog's grid. The second gap's document stays empty because its answer is typed.
    block += QuestionnaireBuilder::storedDocument(
        QuestionnaireBuilder::rtfOf(firstGapAlternatives.join(u'\n')));
    block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(QString()));
    for (int j = 0; j < 6; ++j)
        block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(QString()));
    return block;
}

// Runs `answer` on the cloze dialog once it is up, modally, over the window.
void whenClozeOpens(std::function<void(ClozeFrm &)> answer, bool *opened)
{
    *opened = false;
    // Returns at once, and the caller then emits the click that opens the dialog. The timer fires
    // in the dialog's event loop, so `answer` has to close the dialog for the emit to return.
    // `opened` is kept as a pointer and must outlive the timer.
    QTimer::singleShot(0, [answer, opened] {
        auto *dialog = qobject_cast<ClozeFrm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *opened = true;
        // The flag is already set here, so a failed check inside `answer`, which returns from that
        // function alone, does not read as a dialog that stayed shut.
        answer(*dialog);
    });
}

// FieldText reads the current field, so the walk has to make each field current in turn. The one
// that was current before is put back at the end, and reading the texts leaves the control as the
// test had it.
QStringList fieldTexts(RichTextDocument *document)
{
    QStringList texts;
    const int current = document->FieldCurrent();
    // FieldNext(0) gives the first field, and a result of 0 ends the walk.
    for (int f = document->FieldNext(0); f != 0; f = document->FieldNext(f)) {
        document->SetFieldCurrent(f);
        texts << document->FieldText();
    }
    document->SetFieldCurrent(current);
    return texts;
}

// An image question on a 200 x 100 pixel picture (3000 x 1500 twips at 15) with two areas that
// overlap between x 50 and 100, three markers of 16 x 16 pixels and the cross-hair pointer.
QuestionRecord imageQuestion(const QString &picture)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // QVERIFY cannot be used in a function that returns a value, and without the picture the
    // marker checks would mean nothing, so the run stops here.
    if (!image.save(picture, "PNG"))
        qFatal("cannot write the picture");
    auto four = [](qsizetype v) {
        return QString::number(v).rightJustified(4, u'0');
    };
    const QList<QList<QPoint>> areas {rect(0, 0, 100, 100), rect(50, 0, 180, 100)};
    // The number written is the index of the last area, so two areas give 0001. The names follow
    // in the same order as the areas, with their lengths in front.
    QString data = four(picture.size()) + picture + four(200) + four(100) + four(areas.size() - 1);
    data += four(5) + QStringLiteral("Bosco") + four(4) + QStringLiteral("Lago");
    for (const QList<QPoint> &area : areas) {
        // An area is its point count and then its corners: four corners give 0004 and eight
        // numbers of four digits.
        data += four(area.size());
        for (const QPoint &p : area)
            data += four(p.x()) + four(p.y());
    }
    QuestionRecord q = makeQuestion(QuestionType::ImageAreas, 2);
    q.TypeData = data;
    q.MaxAnswers = 3;
    q.MarkerIcon = QStringLiteral("5");
    q.MarkerCursor = QStringLiteral("3");
    return q;
}

// Marker positions as "left,top" for the placed ones and "-" for the hidden.
QStringList placed(QuestionFrm *w)
{
    // Positions are the markers' top left corners in twips, not their centres in pixels. A marker
    // centred on pixel (20, 20) reads "180,180", because 20 x 15 - 120 = 180 and 120 twips are
    // half of its 16 pixels.
    QStringList s;
    for (const MarkerPosition &m : w->markerPositions())
        s << (m.Visible ? QStringLiteral("%1,%2").arg(m.Left).arg(m.Top) : QStringLiteral("-"));
    return s;
}

// The click goes straight to the picture, even at a pixel that a marker covers. Tests that need
// the marker to take the press send it to the marker or go through the window.
void clickPicture(QuestionFrm *w, QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w->Picture5, button, {}, pixel);
}

// A move over a control with the given buttons held, at a point in its pixels.
void moveOver(QWidget *control, QPoint pixel, Qt::MouseButtons buttons = Qt::NoButton)
{
    // No button changes during a move, so the button argument stays empty; a drag is told by the
    // held buttons in the next argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), control->mapToGlobal(QPointF(pixel)),
                     Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

} // namespace

// The tests share one shape. A slot installs the scripted messages, opens a window on a single
// question with its text block, works the controls, and compares tags, positions or texts with
// what is expected; many then call collect and check the stored state. The messages, and the
// folder of the picture where there is one, are declared before the window so that they are
// destroyed after it.
class TestAnswerControls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first test, so what is set here holds for the whole
    // class.
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
    }

    // The clicks are box indices from 0 in the order they are made, `marked` has one digit per box
    // after the last click, and `beeps` counts the refusals over the whole row.
    void choiceBoxes_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("beeps");
        QTest::newRow("one: the mark moves")
            << 3 << 1 << QList<int> {0, 1} << QStringLiteral("010") << 0;
        QTest::newRow("one: clicking the marked clears it")
            << 3 << 1 << QList<int> {1, 1} << QStringLiteral("000") << 0;
        QTest::newRow("three: a fourth beeps and changes nothing")
            << 4 << 3 << QList<int> {0, 1, 2, 3} << QStringLiteral("1110") << 1;
        // Boxes 0, 1 and 2 are marked and 3 is refused with the one beep; the second click on 1
        // frees a place, and 3 then takes it, giving 1011.
        QTest::newRow("three: after clearing one the fourth is taken")
            << 4 << 3 << QList<int> {0, 1, 2, 3, 1, 3} << QStringLiteral("1011") << 1;
        // With a maximum of one, the click on box 2 moves the mark away from box 0 without a beep,
        // and a maximum of 0 has to act the same.
        QTest::newRow("zero behaves as one")
            << 3 << 0 << QList<int> {0, 2} << QStringLiteral("001") << 0;
        QTest::newRow("negative behaves as one")
            << 3 << -4 << QList<int> {2, 1} << QStringLiteral("010") << 0;
    }
    void choiceBoxes()
    {
        QFETCH(int, answers);
        QFETCH(int, maximum);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, marked);
        QFETCH(int, beeps);
        ScriptedMessages messages;
        AnswerTestRun test({choiceQuestion(answers, maximum)}, {listBlock(answers)});
        // Checked first, since the loops below index the boxes by `answers` and by the clicks of
        // the row.
        QCOMPARE(test.window->Picture3.size(), answers);
        for (int i : clicks)
            AnswerTestRun::click(test.window->Picture3.at(i));
        QCOMPARE(marks(test.window->Picture3), marked);
        QCOMPARE(messages->beeps, beeps);
        // Each box shows the picture of its state.
        for (int i = 0; i < answers; ++i) {
            const QImage shown = test.window->Picture3.at(i)->pixmap().toImage();
            // Image2b is the picture of a marked box and Image2a of an unmarked one. The
            // comparison is made on images, so the pixels themselves have to agree.
            const QPixmap expected
                = marked.at(i) == u'1' ? IconsFrm::Image2b(0) : IconsFrm::Image2a(0);
            QCOMPARE(shown, expected.toImage());
        }
        // Stores the answer of question 1 from the controls; for a choice question the stored
        // digits are the same as the boxes' marks.
        test.collect(1);
        QCOMPARE(test.state(1).DisplayAnswer, marked);
    }

    void otherText_data()
    {
        // An optional keeps two replies apart: an empty string is a dialog confirmed with no text,
        // an optional without a value is a dialog cancelled.
        QTest::addColumn<std::optional<QString>>("reply");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a reply replaces the text")
            << std::optional<QString>(QStringLiteral("Gatto")) << QStringLiteral("Gatto");
        QTest::newRow("an empty reply keeps it")
            << std::optional<QString>(QString()) << QStringLiteral("Cane");
        QTest::newRow("cancel keeps it") << std::optional<QString>() << QStringLiteral("Cane");
    }
    void otherText()
    {
        QFETCH(std::optional<QString>, reply);
        QFETCH(QString, kept);
        ScriptedMessages messages;
        QuestionRecord q = choiceQuestion(3, 3);
        // Counted from 1, so the "other" choice is the box at index 1, the one clicked after the
        // reply is queued.
        q.OtherAnswerIndex = 2;
        AnswerTestRun test({q}, {listBlock(3)});
        // Set once the window is already up; the dialog is still expected to offer "Cane", so the
        // text has to be read from the state at the click.
        test.state(1).OtherText = QStringLiteral("Cane");
        AnswerTestRun::click(test.window->Picture3.at(0)); // not the other choice
        QVERIFY(messages->inputsShown.isEmpty());
        // Queued after the first box was clicked, so that a wrong prompt there would show up in
        // inputsShown and not use up the reply.
        messages->inputs << reply;
        AnswerTestRun::click(test.window->Picture3.at(1));
        QCOMPARE(messages->inputsShown.size(), 1);
        QCOMPARE(messages->inputsShown.at(0).prompt, QStringLiteral("Inserisci la tua risposta:"));
        QCOMPARE(messages->inputsShown.at(0).title, QStringLiteral("Informazioni..."));
        QCOMPARE(messages->inputsShown.at(0).defaultText, QStringLiteral("Cane"));
        QCOMPARE(test.state(1).OtherText, kept);
        QCOMPARE(marks(test.window->Picture3), QStringLiteral("110")); // marked in any case
        // Clearing it asks nothing; nor does the stored answer put back under the cover.
        AnswerTestRun::click(test.window->Picture3.at(1));
        AnswerTestRun::click(test.window->Picture3.at(1));
        // The first of the two clicks clears the box silently and the second marks it again and
        // asks, so the count goes from 1 to 2.
        QCOMPARE(messages->inputsShown.size(), 2);
        test.collect(1);
        // Showing the question again marks the boxes from the stored answer. That path must not
        // count as a click on "other", so the count of prompts stays at 2.
        test.show(1);
        QCOMPARE(marks(test.window->Picture3), QStringLiteral("110"));
        QCOMPARE(messages->inputsShown.size(), 2);
    }

    void trueFalse()
    {
        ScriptedMessages messages;
        QuestionRecord q = listQuestion(QuestionType::TrueFalse, 2);
        AnswerTestRun test({q}, {listBlock(2)});
        QuestionFrm *w = test.window;
        AnswerTestRun::click(w->Picture4b.at(0));
        // The tags of the two "true" boxes come first, then those of the two "false" boxes: 0010
        // is the first statement marked false.
        QCOMPARE(marks(w->Picture4a) + marks(w->Picture4b), QStringLiteral("0010"));
        AnswerTestRun::click(w->Picture4a.at(0)); // true clears false
        QCOMPARE(marks(w->Picture4a) + marks(w->Picture4b), QStringLiteral("1000"));
        AnswerTestRun::click(w->Picture4b.at(0)); // and back
        QCOMPARE(marks(w->Picture4a) + marks(w->Picture4b), QStringLiteral("0010"));
        QCOMPARE(w->Picture4b.at(0)->pixmap().toImage(), IconsFrm::Image1d(0).toImage());
        QCOMPARE(w->Picture4a.at(0)->pixmap().toImage(), IconsFrm::Image1a(0).toImage());
        // The statement's text cycles none, true, false, none.
        QStringList cycle;
        // The state is noted before the click, so the first entry is the untouched statement. Four
        // clicks are made for four entries, and the last one leaves the second statement on true.
        for (int i = 0; i < 4; ++i) {
            cycle << marks(w->Picture4a).mid(1, 1) + marks(w->Picture4b).mid(1, 1);
            AnswerTestRun::click(w->TXTextControl2.at(1));
        }
        QCOMPARE(cycle,
                 (QStringList {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("01"),
                               QStringLiteral("00")}));
        test.collect(1);
        // One digit per statement, 1 for true and 2 for false. The first ended on false and the
        // second on true after the fourth click, hence 21.
        QCOMPARE(test.state(1).DisplayAnswer, QStringLiteral("21"));
    }

    void highlight_data()
    {
        QTest::addColumn<bool>("highlightSelected");
        QTest::newRow("highlighting") << true;
        QTest::newRow("not highlighting") << false;
    }
    void highlight()
    {
        QFETCH(bool, highlightSelected);
        ScriptedMessages messages;
        QuestionRecord q = choiceQuestion(3, 3);
        // Flags of the record are -1 for yes and 0 for no.
        q.HighlightSelected = highlightSelected ? -1 : 0;
        q.HighlightColor = RichTextDocument::valueFromColor(Highlight);
        AnswerTestRun test({q}, {listBlock(3)});
        QuestionFrm *w = test.window;
        RichTextControl *first = w->TXTextControl2.at(0);
        RichTextControl *second = w->TXTextControl2.at(1);
        const qint32 normal = background(first);
        // The text keeps its usual colour in its Tag, in the same number form as the background.
        QCOMPARE(first->property("Tag").toInt(), normal);
        // Without highlighting the expected colour is the usual one, so the same steps also prove
        // that nothing changes when the flag is off.
        const qint32 hovered
            = highlightSelected ? RichTextDocument::valueFromColor(Highlight) : normal;

        // Pointing at an answer text highlights it, leaving gives its colour back.
        pointAt(first);
        QCOMPARE(background(first), hovered);
        pointAt(second);
        QCOMPARE(background(first), normal);
        QCOMPARE(background(second), hovered);
        // A marked choice keeps the highlight once the pointer has left; a cleared one loses it.
        AnswerTestRun::click(w->Picture3.at(0));
        // The pointer was last on the second text, so the colour comes from the mark and not from
        // hovering.
        QCOMPARE(background(first), hovered);
        pointAt(w->Picture3.at(0));
        pointAt(second);
        QCOMPARE(background(first), hovered);
        AnswerTestRun::click(w->Picture3.at(0));
        // Clearing the mark gives the colour back at once, again with the pointer last moved over
        // the second text.
        QCOMPARE(background(first), normal);
        // Pointing at a choice box highlights its answer text too.
        pointAt(w->Picture3.at(2));
        QCOMPARE(background(w->TXTextControl2.at(2)), hovered);
        pointAt(w->Picture3.at(0));
        QCOMPARE(background(w->TXTextControl2.at(2)), normal);
        // The first box is unmarked by now, so its text is coloured by the hover over the box
        // alone.
        QCOMPARE(background(first), hovered);
    }

    void trueFalseToolTipsInTheStatusBand()
    {
        ScriptedMessages messages;
        QuestionRecord q = listQuestion(QuestionType::TrueFalse, 1);
        q.CaptionsOnButtons = -1;
        // Two labels for "true" and then two for "false". The first of the pair, "Vero", is the
        // one expected as the tool tip and in the status band.
        q.ChoiceLabels = {QStringLiteral("Vero"), QStringLiteral("V"), QStringLiteral("Falso"),
                          QStringLiteral("F")};
        AnswerTestRun test({q}, {listBlock(1)});
        QuestionFrm *w = test.window;
        AnswerTestRun::click(w->Picture4a.at(0)); // draws the caption again
        QCOMPARE(w->Picture4a.at(0)->toolTip(), QStringLiteral("Vero"));
        pointAt(w->Picture4a.at(0));
        QCOMPARE(AppEngineServices().appStatusBar().Message(), QStringLiteral("Vero"));
        pointAt(w->TXTextControl2.at(0));
        // Moving on to the answer text has to replace the tool tip text in the band with the
        // general prompt, or "Vero" would stay there after the pointer left.
        QCOMPARE(AppEngineServices().appStatusBar().Message(),
                 QStringLiteral("Seleziona la risposta..."));
    }

    // `text` is what is left of `typed` once the refused characters are dropped, with a beep for
    // each of them. Line breaks are typed as one character but read back as a carriage return and
    // a line feed.
    void typedAnswerKeyFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // The minus sign and the digits pass and the point is refused, so -12.5 ends as -125 with
        // one beep.
        QTest::newRow("whole number")
            << 2 << 0 << QStringLiteral("-12.5") << QStringLiteral("-125") << 1;
        // Neither the accented letter nor the question mark passes, which makes two beeps and
        // leaves "Citt".
        QTest::newRow("letters") << 3 << 0 << QStringLiteral("Città?") << QStringLiteral("Citt")
                                 << 2;
        QTest::newRow("Enter refused without lines")
            << 1 << 0 << QStringLiteral("1,5\n") << QStringLiteral("1,5") << 1;
        // Two Enters make the three lines allowed; the third is refused, so "d" lands on the last
        // line after "c".
        QTest::newRow("three lines")
            << 0 << 3 << QStringLiteral("a\nb\nc\nd") << QStringLiteral("a\r\nb\r\ncd") << 1;
    }
    void typedAnswerKeyFilter()
    {
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        ScriptedMessages messages;
        QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, 0);
        q.InputKind = qint16(kind);
        q.AnswerLines = qint16(lines);
        AnswerTestRun test({q},
                           {QuestionnaireBuilder::questionBlock(QStringLiteral("Scrivi"), {})});
        RichTextControl *box = test.window->TXTextControl3;
        QVERIFY(box->isVisible());
        // The box gets the focus before the keys, as it would have when a respondent types.
        box->setFocus();
        for (const QChar c : typed)
            typeCharacter(box, c);
        QCOMPARE(box->document()->Text(), text);
        QCOMPARE(messages->beeps, beeps);
        // Backspace always passes; pasted text goes through the same filter.
        QTest::keyClick(box, Qt::Key_Backspace);
        // The last character in each row is a plain one and not a line break, so removing one
        // character matches one Backspace.
        QCOMPARE(box->document()->Text(), text.chopped(1));
        QGuiApplication::clipboard()->setText(QStringLiteral("9è"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // The pasted text holds a digit and an accented letter. The letters kind refuses the
        // digit, and kind 0 is the one that takes "è"; the others drop it.
        const bool digitsPass = kind != 3;
        const bool gravePasses = kind == 0;
        QCOMPARE(box->document()->Text(),
                 text.chopped(1) + (digitsPass ? QStringLiteral("9") : QString())
                     + (gravePasses ? QStringLiteral("è") : QString()));
        // A refused pasted character beeps like a typed one. For letters both are refused, so
        // "Citt" becomes "Cit" and the count goes from 2 to 4; for whole numbers "-125" becomes
        // "-129" with one more beep.
        QCOMPARE(messages->beeps, beeps + int(!digitsPass) + int(!gravePasses));
    }

    void listChoiceTagAndHighlight()
    {
        ScriptedMessages messages;
        QuestionRecord q = listQuestion(QuestionType::Matching, 2);
        q.TypeData = QStringLiteral("Roma\tParigi");
        q.TargetCount = 2;
        q.HighlightSelected = -1;
        q.HighlightColor = RichTextDocument::valueFromColor(Highlight);
        AnswerTestRun test({q}, {listBlock(2)});
        QuestionFrm *w = test.window;
        const qint32 normal = background(w->TXTextControl2.at(1));
        const qint32 highlight = RichTextDocument::valueFromColor(Highlight);
        // Entry 0 stands for no choice, so with two items the entries run from 0 to 2 and this
        // takes the last. The Tag follows the index.
        w->Combo1.at(1)->setCurrentIndex(2);
        QCOMPARE(w->Combo1.at(1)->property("Tag").toInt(), 2);
        QCOMPARE(background(w->TXTextControl2.at(1)), highlight);
        // A set item keeps the highlight when the pointer leaves its text.
        pointAt(w->TXTextControl2.at(1));
        pointAt(w->TXTextControl2.at(0));
        QCOMPARE(background(w->TXTextControl2.at(1)), highlight);
        w->Combo1.at(1)->setCurrentIndex(0);
        QCOMPARE(w->Combo1.at(1)->property("Tag").toInt(), 0);
        // Going back to entry 0 undoes the choice, and the highlight that the choice had kept goes
        // with it.
        QCOMPARE(background(w->TXTextControl2.at(1)), normal);
        test.collect(1);
        // Two digits are stored for each row, and a list standing at entry 0 gives 01. The second
        // list was set back and the first was not touched, so both read the same.
        QCOMPARE(test.state(1).DisplayAnswer, QStringLiteral("0101"));
    }

    void markersPlacedAndRemoved()
    {
        ScriptedMessages messages;
        QTemporaryDir folder;
        AnswerTestRun test({imageQuestion(folder.filePath(QStringLiteral("mappa.png")))},
                           {listBlock(2)});
        QuestionFrm *w = test.window;
        // There are as many markers as MaxAnswers, here 3, although the question has two areas.
        QCOMPARE(w->Image3.size(), 3);
        QCOMPARE(w->Image3.at(0)->size(), QSize(16, 16));
        // Three clicks place three markers centred on them; a fourth moves the last one.
        clickPicture(w, {20, 20});
        clickPicture(w, {60, 40});
        clickPicture(w, {100, 60});
        // The corners are 15 twips per pixel less 120: the click at (60, 40) gives 60 x 15 - 120 =
        // 780 and 40 x 15 - 120 = 480.
        QCOMPARE(placed(w),
                 (QStringList {QStringLiteral("180,180"), QStringLiteral("780,480"),
                               QStringLiteral("1380,780")}));
        clickPicture(w, {150, 80});
        // With no hidden marker left, the last one jumps to the click: 150 x 15 - 120 = 2130 and
        // 80 x 15 - 120 = 1080.
        QCOMPARE(placed(w).at(2), QStringLiteral("2130,1080"));
        // Only the left button places.
        clickPicture(w, {10, 10}, Qt::RightButton);
        QCOMPARE(placed(w).at(2), QStringLiteral("2130,1080"));
        // A right press removes a marker; the next left click places that one again.
        QTest::mouseClick(w->Image3.at(0), Qt::RightButton, {}, QPoint(8, 8));
        QCOMPARE(placed(w).at(0), QStringLiteral("-"));
        clickPicture(w, {30, 70});
        // Marker 0 was the hidden one, so it is placed again under its own number and the other
        // two stay where they were.
        QCOMPARE(placed(w).at(0), QStringLiteral("330,930"));
        // A middle press removes too.
        QTest::mouseClick(w->Image3.at(2), Qt::MiddleButton, {}, QPoint(8, 8));
        QCOMPARE(placed(w).at(2), QStringLiteral("-"));
        // Puts marker 2 back, so that the edge checks start with all three on the picture.
        clickPicture(w, {150, 80});

        // On the picture's right and bottom edges a click still places; beyond, none does.
        QTest::mouseClick(w->Image3.at(2), Qt::RightButton, {}, QPoint(8, 8));
        clickPicture(w, {201, 50});
        clickPicture(w, {100, 101});
        QCOMPARE(placed(w).at(2), QStringLiteral("-"));
        // The picture is 200 x 100 pixels and its far edges still count, so a marker may stand
        // with its centre on (200, 100) and hang half outside.
        clickPicture(w, {200, 100});
        QCOMPARE(placed(w).at(2), QStringLiteral("2880,1380"));

        // The engine reads the markers: marker 0 stands in "Bosco", marker 1 in both areas.
        test.collect(1);
        // Marker 0 is centred on (30, 70) and marker 1 on (60, 40), so both areas hold a marker.
        // Marker 2 on (200, 100) is right of "Lago", which ends at 180, and adds nothing.
        QCOMPARE(test.state(1).Answer, QStringLiteral("11"));
        QCOMPARE(test.state(1).Markers, w->markerPositions());
    }

    // A double-click on a marker removes it and places none where it ended; the next click
    // places one. The events go through the window as the window system gives them (press,
    // release, press with the double-click, release), so Qt itself routes them to the widgets:
    // the last release finds the marker that held the mouse gone and reaches no widget.
    void markerDoubleClickedAway()
    {
        ScriptedMessages messages;
        QTemporaryDir folder;
        AnswerTestRun test({imageQuestion(folder.filePath(QStringLiteral("mappa.png")))},
                           {listBlock(2)});
        QuestionFrm *w = test.window;
        QWindow *top = w->window()->windowHandle();
        // Events sent to the window itself need it to be on screen first, or Qt could not route
        // them to the widgets.
        QVERIFY(QTest::qWaitForWindowExposed(top));
        // The clicks are given in pixels of the picture but sent in those of the window, so they
        // have to be mapped.
        const auto onPicture = [w](QPoint pixel) {
            return w->Picture5->mapTo(w->window(), pixel);
        };
        QTest::mouseClick(top, Qt::LeftButton, {}, onPicture({60, 40}));
        QTest::mouseClick(top, Qt::LeftButton, {}, onPicture({100, 60}));
        QCOMPARE(placed(w),
                 (QStringList {QStringLiteral("780,480"), QStringLiteral("1380,780"),
                               QStringLiteral("-")}));
        // Noted before the double-click, because a press on a marker changes the picture's cursor
        // for the drag.
        const Qt::CursorShape own = w->Picture5->cursor().shape();
        QTest::mouseDClick(top, Qt::LeftButton, {}, onPicture({60, 40}));
        // The third marker is still hidden, so neither half of the double-click reached the
        // picture as a click that places one.
        QCOMPARE(
            placed(w),
            (QStringList {QStringLiteral("-"), QStringLiteral("1380,780"), QStringLiteral("-")}));
        // The cursor has to be back even though the last release reached no widget; waiting for
        // that release would leave the arrow of the drag.
        QCOMPARE(w->Picture5->cursor().shape(), own);
        QTest::mouseClick(top, Qt::LeftButton, {}, onPicture({150, 20}));
        // The removed marker takes the very next click: 150 x 15 - 120 = 2130 and 20 x 15 - 120 =
        // 180. A click swallowed in memory of the double-click would leave it hidden.
        QCOMPARE(placed(w).at(0), QStringLiteral("2130,180"));
        QVERIFY(!w->MarkerDoubleClicked);
    }

    void markerDragged_data()
    {
        // A marker centred on pixel (100, 50), dragged to a point given relative to it.
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("origin");
        // The press is at (8, 8), so the pointer has moved by 20 and -10 pixels. That is 300 and
        // -150 twips added to 1380 and 630, giving 1680 and 480.
        QTest::newRow("follows the pointer") << QPoint(28, -2) << QStringLiteral("1680,480");
        // The centre stops at the picture's edge, not the marker's own border: at x 0 the left
        // side is -120, and at x 200 it is 200 x 15 - 120 = 2880.
        QTest::newRow("left edge") << QPoint(-500, 8) << QStringLiteral("-120,630");
        QTest::newRow("top edge") << QPoint(8, -500) << QStringLiteral("1380,-120");
        QTest::newRow("right edge") << QPoint(500, 8) << QStringLiteral("2880,630");
        QTest::newRow("bottom edge") << QPoint(8, 500) << QStringLiteral("1380,1380");
    }
    void markerDragged()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QString, origin);
        ScriptedMessages messages;
        QTemporaryDir folder;
        AnswerTestRun test({imageQuestion(folder.filePath(QStringLiteral("mappa.png")))},
                           {listBlock(2)});
        QuestionFrm *w = test.window;
        clickPicture(w, {100, 50});
        // The start from which the rows are worked out: 100 x 15 - 120 = 1380 and 50 x 15 - 120 =
        // 630.
        QCOMPARE(placed(w).at(0), QStringLiteral("1380,630"));
        QLabel *marker = w->Image3.at(0);
        const Qt::CursorShape own = w->Picture5->cursor().shape();
        // The question's own pointer is a drawn one, which makes the change to the arrow and back
        // visible to the checks below.
        QCOMPARE(own, Qt::BitmapCursor);
        QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(w->Picture5->cursor().shape(), Qt::ArrowCursor); // the arrow while dragging
        moveOver(marker, pointer, Qt::LeftButton);
        QCOMPARE(placed(w).at(0), origin);
        QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(w->Picture5->cursor().shape(), own);
        // Moves without the button do not drag.
        moveOver(marker, QPoint(300, 300));
        // The release has to end the drag; otherwise this later move would carry the marker along
        // with the pointer.
        QCOMPARE(placed(w).at(0), origin);
    }

    void pointerAids_data()
    {
        QTest::addColumn<double>("verticalRatio");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<QString>("area");
        QTest::newRow("inside the first area")
            << 15.0 << QPoint(20, 50) << QStringLiteral("20 x 50") << QStringLiteral("Bosco");
        // x 75 lies in "Bosco", which runs from 0 to 100, and in "Lago", which runs from 50 to
        // 180; the earlier area is the one named.
        QTest::newRow("overlap names the lower number")
            << 15.0 << QPoint(75, 50) << QStringLiteral("75 x 50") << QStringLiteral("Bosco");
        QTest::newRow("second area")
            << 15.0 << QPoint(150, 50) << QStringLiteral("150 x 50") << QStringLiteral("Lago");
        QTest::newRow("outside every area")
            << 15.0 << QPoint(190, 50) << QStringLiteral("190 x 50") << QString();
        // x 100 is the right edge of "Bosco", and the name expected is "Lago", so that edge no
        // longer belongs to the first area.
        QTest::newRow("1500 x 750 twips")
            << 15.0 << QPoint(100, 50) << QStringLiteral("100 x 50") << QStringLiteral("Lago");
        // The height of a pixel in twips changes, but the coordinates and the area are in pixels
        // and have to stay the same.
        QTest::newRow("taller pixels")
            << 20.0 << QPoint(100, 50) << QStringLiteral("100 x 50") << QStringLiteral("Lago");
    }
    void pointerAids()
    {
        QFETCH(double, verticalRatio);
        QFETCH(QPoint, pixel);
        QFETCH(QString, coordinates);
        QFETCH(QString, area);
        setTwipsPerPixelY(verticalRatio);
        // Runs on the early return of a failed check too, so the ratio of a row does not carry
        // over into the next test. It is declared before the window and so acts after the window
        // is gone.
        const auto ratio = qScopeGuard([] { setTwipsPerPixelY(0); });
        ScriptedMessages messages;
        QTemporaryDir folder;
        QuestionRecord q = imageQuestion(folder.filePath(QStringLiteral("mappa.png")));
        q.ShowCoordinates = -1;
        q.ShowAreaNames = -1;
        AnswerTestRun test({q}, {listBlock(2)});
        QuestionFrm *w = test.window;
        CommandTool *time = test.main.ActiveBar22()
                                .band(QStringLiteral("barStatus"))
                                ->tool(QStringLiteral("Time"));
        QCOMPARE(time->displayKind(), DisplayKind::Time);
        moveOver(w->Picture5, pixel);
        QCOMPARE(time->displayKind(), DisplayKind::Caption);
        // The tool that shows the time is borrowed for the coordinates, so both its kind and its
        // caption change on the move.
        QCOMPARE(time->caption(), coordinates);
        QCOMPARE(w->Picture5->toolTip(), area);
        QCOMPARE(w->answerSnapshot().TwipsPerPixelY, verticalRatio);
        // A marker placed there has its centre on that pixel by the same ratios.
        clickPicture(w, pixel);
        const MarkerPosition marker = w->markerPositions().at(0);
        // The ratio applies to the pixel and not to the 120 twips of the half marker: with 20
        // twips per pixel, y 50 gives 50 x 20 - 120 = 880.
        QCOMPARE(marker.Top, pixel.y() * verticalRatio - 120);
        // The way back has to use the same two ratios: (880 + 120) / 20 is 50 again, while 15
        // would give another pixel.
        QCOMPARE(MarkerCentre(marker, 15, verticalRatio), pixel);
        // Leaving the question gives the tool its time back.
        LeaveQuestion(AppQuestionnaire().data(), AppRunState(), AppEngineServices(), 1);
        QCOMPARE(time->displayKind(), DisplayKind::Time);
    }

    void linkFieldsOpen()
    {
        // A link in the question text and one in an answer text open their address when clicked.
        ScriptedMessages messages;
        // Records the addresses, so that a click is checked by what was asked for and no browser
        // starts.
        RecordedDesktop desktop;
        // Makes a document with a single link field; the page name replaces %1, so the question
        // and the answer lead to different addresses and cannot be mistaken for each other.
        const auto linkDocument = [](const char *page) {
            QByteArray rtf = QByteArrayLiteral(
                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Vedi "
                "{\\field{\\*\\fldinst QFIELD WWW}{\\fldrslt https://www.quorilo.example/%1}}"
                "\\par }");
            return QuestionnaireBuilder::storedDocument(rtf.replace("%1", page));
        };
        // The question's text comes first and then that of its one answer, followed by six empty
        // documents as in the cloze block.
        QByteArray block = linkDocument("domanda") + linkDocument("risposta");
        for (int j = 0; j < 6; ++j)
            block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(QString()));
        AnswerTestRun test({choiceQuestion(1, 1)}, {block});
        QuestionFrm *w = test.window;
        // Field numbers are counted within a document, so the link is field 1 in both.
        emit w->TXTextControl1->FieldClicked(1);
        emit w->TXTextControl2.at(0)->FieldClicked(1);
        QCOMPARE(desktop->urls,
                 (QList<QUrl> {QUrl(QStringLiteral("https://www.quorilo.example/domanda")),
                               QUrl(QStringLiteral("https://www.quorilo.example/risposta"))}));
        QVERIFY(messages->shown.isEmpty());
    }

    void clozeGaps()
    {
        ScriptedMessages messages;
        QuestionRecord q = makeQuestion(QuestionType::Cloze, 2);
        // The first gap is a choice and the second is typed, which decides what the dialog offers
        // for fields 1 and 2.
        q.ClozeChoiceMask = QStringLiteral("10");
        AnswerTestRun test({q}, {clozeBlock({QStringLiteral("Roma"), QStringLiteral("Milano")})});
        RichTextControl *text = test.window->TXTextControl1;
        QCOMPARE(fieldTexts(text->document()),
                 (QStringList {QStringLiteral("__01__"), QStringLiteral("__02__"),
                               QStringLiteral("____")}));
        bool opened = false;
        // A choice gap: its alternatives in the grid, the second chosen.
        whenClozeOpens(
            [](ClozeFrm &dialog) {
                QVERIFY(dialog.isChoiceGap());
                QCOMPARE(dialog.fpSpread1->rowCount(), 2);
                // Row 1 is the second alternative, "Milano", as rows count from 0.
                dialog.gridClicked(1, 1);
                dialog.Command1->click();
            },
            &opened);
        // The handler is set up beforehand because this call runs the dialog and comes back when
        // it has closed, so `opened` can be read on the next line.
        emit text->FieldClicked(1);
        QVERIFY(opened);
        // A text gap, typed.
        whenClozeOpens(
            [](ClozeFrm &dialog) {
                QVERIFY(!dialog.isChoiceGap());
                QVERIFY(dialog.Option2[0]->isChecked());
                dialog.Text1->setText(QStringLiteral("Dante"));
                dialog.Command1->click();
            },
            &opened);
        emit text->FieldClicked(2);
        QVERIFY(opened);
        // Both answers now stand in the text in place of their placeholders, and the field without
        // a number is untouched.
        QCOMPARE(fieldTexts(text->document()),
                 (QStringList {QStringLiteral("Milano"), QStringLiteral("Dante"),
                               QStringLiteral("____")}));
        // Opened again, the dialog shows the answer; cancelled, the gap keeps it.
        whenClozeOpens(
            [](ClozeFrm &dialog) {
                QCOMPARE(dialog.Text1->text(), QStringLiteral("Dante"));
                dialog.Text1->setText(QStringLiteral("Petrarca"));
                // Closing the window instead of pressing the button drops "Petrarca", which was
                // typed but not confirmed.
                dialog.close();
            },
            &opened);
        emit text->FieldClicked(2);
        QVERIFY(opened);
        QCOMPARE(fieldTexts(text->document()).at(1), QStringLiteral("Dante"));
        // Answered with nothing, the gap shows its placeholder again.
        whenClozeOpens(
            [](ClozeFrm &dialog) {
                // The dialog finds the earlier choice again: row 1 is the "Milano" picked before.
                // The click on the first option then withdraws it.
                QVERIFY(dialog.rowTicked(1));
                QTest::mouseClick(dialog.Option1[0], Qt::LeftButton, {},
                                  QPoint(6, dialog.Option1[0]->height() / 2));
                dialog.Command1->click();
            },
            &opened);
        emit text->FieldClicked(1);
        QVERIFY(opened);
        QCOMPARE(fieldTexts(text->document()).at(0), QStringLiteral("__01__"));
        // A field without a gap number opens nothing.
        whenClozeOpens([](ClozeFrm &) {}, &opened);
        emit text->FieldClicked(3);
        // No dialog runs an event loop this time, so the timer is still waiting. Processing events
        // lets it fire while `opened` exists and before the flag is read.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        test.collect(1);
        // A tab follows each gap's text: the first gap was emptied and leaves just its tab, then
        // come "Dante" and the second tab.
        QCOMPARE(test.state(1).Answer, QStringLiteral("\tDante\t"));
    }
};

// Supplies the main function with its application object and runs the slots in order. The include
// below it is needed because a Q_OBJECT class declared in a source file has its generated code
// compiled along with that file.
QTEST_MAIN(TestAnswerControls)
#include "tst_answercontrols.moc"
