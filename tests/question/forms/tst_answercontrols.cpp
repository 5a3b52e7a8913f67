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
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

const QColor Highlight(255, 255, 0);

// A list question whose rows are 600 twips high.
QuestionRecord listQuestion(QuestionType type, int answers)
{
    QuestionRecord q = makeQuestion(type, answers);
    q.RowHeight = 600;
    return q;
}

QuestionRecord choiceQuestion(int answers, int maximum)
{
    QuestionRecord q = listQuestion(QuestionType::MultipleChoice, answers);
    q.MaxAnswers = qint16(maximum);
    return q;
}

// Types a character as the keyboard gives it, national letters included.
void typeCharacter(QWidget *box, QChar c)
{
    if (c == u'\n') {
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
}

QByteArray listBlock(int answers)
{
    QStringList texts;
    for (int i = 0; i < answers; ++i)
        texts << QStringLiteral("Risposta %1").arg(i + 1);
    return QuestionnaireBuilder::questionBlock(QStringLiteral("Domanda"), texts);
}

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
    if (auto *text = qobject_cast<RichTextControl *>(control))
        target = text->viewport();
    QTest::mouseMove(target, target->rect().center());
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
    const QByteArray rtf
        = QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 La capitale: "
                            "{\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}}, il poeta: "
                            "{\\field{\\*\\fldinst QFIELD CLZ__02__}{\\fldrslt __02__}}; "
                            "{\\field{\\*\\fldinst QFIELD CLZ____}{\\fldrslt ____}}\\par }");
    QByteArray block = QuestionnaireBuilder::storedDocument(rtf);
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
    QTimer::singleShot(0, [answer, opened] {
        auto *dialog = qobject_cast<ClozeFrm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *opened = true;
        answer(*dialog);
    });
}

QStringList fieldTexts(RichTextDocument *document)
{
    QStringList texts;
    const int current = document->FieldCurrent();
    for (int f = document->FieldNext(0); f != 0; f = document->FieldNext(f)) {
        document->SetFieldCurrent(f);
        texts << document->FieldText();
    }
    document->SetFieldCurrent(current);
    return texts;
}

} // namespace

class TestAnswerControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
    }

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
        QTest::newRow("three: after clearing one the fourth is taken")
            << 4 << 3 << QList<int> {0, 1, 2, 3, 1, 3} << QStringLiteral("1011") << 1;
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
        QCOMPARE(test.window->Picture3.size(), answers);
        for (int i : clicks)
            AnswerTestRun::click(test.window->Picture3.at(i));
        QCOMPARE(marks(test.window->Picture3), marked);
        QCOMPARE(messages->beeps, beeps);
        // Each box shows the picture of its state.
        for (int i = 0; i < answers; ++i) {
            const QImage shown = test.window->Picture3.at(i)->pixmap().toImage();
            const QPixmap expected
                = marked.at(i) == u'1' ? IconsFrm::Image2b(0) : IconsFrm::Image2a(0);
            QCOMPARE(shown, expected.toImage());
        }
        test.collect(1);
        QCOMPARE(test.state(1).DisplayAnswer, marked);
    }

    void otherText_data()
    {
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
        q.OtherAnswerIndex = 2;
        AnswerTestRun test({q}, {listBlock(3)});
        test.state(1).OtherText = QStringLiteral("Cane");
        AnswerTestRun::click(test.window->Picture3.at(0)); // not the other choice
        QVERIFY(messages->inputsShown.isEmpty());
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
        QCOMPARE(messages->inputsShown.size(), 2);
        test.collect(1);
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
        QCOMPARE(marks(w->Picture4a) + marks(w->Picture4b), QStringLiteral("0010"));
        AnswerTestRun::click(w->Picture4a.at(0)); // true clears false
        QCOMPARE(marks(w->Picture4a) + marks(w->Picture4b), QStringLiteral("1000"));
        AnswerTestRun::click(w->Picture4b.at(0)); // and back
        QCOMPARE(marks(w->Picture4a) + marks(w->Picture4b), QStringLiteral("0010"));
        QCOMPARE(w->Picture4b.at(0)->pixmap().toImage(), IconsFrm::Image1d(0).toImage());
        QCOMPARE(w->Picture4a.at(0)->pixmap().toImage(), IconsFrm::Image1a(0).toImage());
        // The statement's text cycles none, true, false, none.
        QStringList cycle;
        for (int i = 0; i < 4; ++i) {
            cycle << marks(w->Picture4a).mid(1, 1) + marks(w->Picture4b).mid(1, 1);
            AnswerTestRun::click(w->TXTextControl2.at(1));
        }
        QCOMPARE(cycle,
                 (QStringList {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("01"),
                               QStringLiteral("00")}));
        test.collect(1);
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
        q.HighlightSelected = highlightSelected ? -1 : 0;
        q.HighlightColor = RichTextDocument::valueFromColor(Highlight);
        AnswerTestRun test({q}, {listBlock(3)});
        QuestionFrm *w = test.window;
        RichTextControl *first = w->TXTextControl2.at(0);
        RichTextControl *second = w->TXTextControl2.at(1);
        const qint32 normal = background(first);
        QCOMPARE(first->property("Tag").toInt(), normal);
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
        QCOMPARE(background(first), hovered);
        pointAt(w->Picture3.at(0));
        pointAt(second);
        QCOMPARE(background(first), hovered);
        AnswerTestRun::click(w->Picture3.at(0));
        QCOMPARE(background(first), normal);
        // Pointing at a choice box highlights its answer text too.
        pointAt(w->Picture3.at(2));
        QCOMPARE(background(w->TXTextControl2.at(2)), hovered);
        pointAt(w->Picture3.at(0));
        QCOMPARE(background(w->TXTextControl2.at(2)), normal);
        QCOMPARE(background(first), hovered);
    }

    void trueFalseToolTipsInTheStatusBand()
    {
        ScriptedMessages messages;
        QuestionRecord q = listQuestion(QuestionType::TrueFalse, 1);
        q.CaptionsOnButtons = -1;
        q.ChoiceLabels = {QStringLiteral("Vero"), QStringLiteral("V"), QStringLiteral("Falso"),
                          QStringLiteral("F")};
        AnswerTestRun test({q}, {listBlock(1)});
        QuestionFrm *w = test.window;
        AnswerTestRun::click(w->Picture4a.at(0)); // draws the caption again
        QCOMPARE(w->Picture4a.at(0)->toolTip(), QStringLiteral("Vero"));
        pointAt(w->Picture4a.at(0));
        QCOMPARE(AppEngineServices().appStatusBar().Message(), QStringLiteral("Vero"));
        pointAt(w->TXTextControl2.at(0));
        QCOMPARE(AppEngineServices().appStatusBar().Message(),
                 QStringLiteral("Seleziona la risposta..."));
    }

    void typedAnswerKeyFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("whole number")
            << 2 << 0 << QStringLiteral("-12.5") << QStringLiteral("-125") << 1;
        QTest::newRow("letters") << 3 << 0 << QStringLiteral("Città?") << QStringLiteral("Citt")
                                 << 2;
        QTest::newRow("Enter refused without lines")
            << 1 << 0 << QStringLiteral("1,5\n") << QStringLiteral("1,5") << 1;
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
        box->setFocus();
        for (const QChar c : typed)
            typeCharacter(box, c);
        QCOMPARE(box->document()->Text(), text);
        QCOMPARE(messages->beeps, beeps);
        // Backspace always passes; pasted text goes through the same filter.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->document()->Text(), text.chopped(1));
        QGuiApplication::clipboard()->setText(QStringLiteral("9è"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        const bool digitsPass = kind != 3;
        const bool gravePasses = kind == 0;
        QCOMPARE(box->document()->Text(),
                 text.chopped(1) + (digitsPass ? QStringLiteral("9") : QString())
                     + (gravePasses ? QStringLiteral("è") : QString()));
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
        w->Combo1.at(1)->setCurrentIndex(2);
        QCOMPARE(w->Combo1.at(1)->property("Tag").toInt(), 2);
        QCOMPARE(background(w->TXTextControl2.at(1)), highlight);
        // A set item keeps the highlight when the pointer leaves its text.
        pointAt(w->TXTextControl2.at(1));
        pointAt(w->TXTextControl2.at(0));
        QCOMPARE(background(w->TXTextControl2.at(1)), highlight);
        w->Combo1.at(1)->setCurrentIndex(0);
        QCOMPARE(w->Combo1.at(1)->property("Tag").toInt(), 0);
        QCOMPARE(background(w->TXTextControl2.at(1)), normal);
        test.collect(1);
        QCOMPARE(test.state(1).DisplayAnswer, QStringLiteral("0101"));
    }

    void clozeGaps()
    {
        ScriptedMessages messages;
        QuestionRecord q = makeQuestion(QuestionType::Cloze, 2);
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
                dialog.gridClicked(1, 1);
                dialog.Command1->click();
            },
            &opened);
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
        QCOMPARE(fieldTexts(text->document()),
                 (QStringList {QStringLiteral("Milano"), QStringLiteral("Dante"),
                               QStringLiteral("____")}));
        // Opened again, the dialog shows the answer; cancelled, the gap keeps it.
        whenClozeOpens(
            [](ClozeFrm &dialog) {
                QCOMPARE(dialog.Text1->text(), QStringLiteral("Dante"));
                dialog.Text1->setText(QStringLiteral("Petrarca"));
                dialog.close();
            },
            &opened);
        emit text->FieldClicked(2);
        QVERIFY(opened);
        QCOMPARE(fieldTexts(text->document()).at(1), QStringLiteral("Dante"));
        // Answered with nothing, the gap shows its placeholder again.
        whenClozeOpens(
            [](ClozeFrm &dialog) {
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
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        test.collect(1);
        QCOMPARE(test.state(1).Answer, QStringLiteral("\tDante\t"));
    }
};

QTEST_MAIN(TestAnswerControls)
#include "tst_answercontrols.moc"
