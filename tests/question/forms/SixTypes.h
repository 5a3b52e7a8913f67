/*
 * Builds a six-question questionnaire and plays a respondent answering it through mouse and key
 * events on the question window. One function fills the records, the picture and the text blocks;
 * another takes a question's number and drives the controls of its type, checking some results on
 * the way. The enumeration ties the two together, since its values number the records and the
 * answers alike. Cloze gaps need an extra step, because their dialog is modal and has to be
 * answered from a timer.
 */
#pragma once

// One question of each type written by the builder, and the respondent's answer to each, given
// with the mouse and the keyboard; shared by the offscreen test and the screenshots under X11.

#include "AnswerTestRun.h"

#include "question/forms/ClozeFrm.h"

#include "support/QuestionnaireBuilder.h"
#include "support/QuestionnaireFixtures.h"
#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace sixtypes {

// Counted from 1 because the values index Questions directly; Image comes to 6, the count given to
// plainQuestionnaire. A new type needs its place here, in textBlocks at the same rank and in
// answerQuestion.
enum Position { Choice = 1, Open, TrueFalse, Matching, Cloze, Image };

inline QByteArray clozeBlock()
{
    const QByteArray rtf = QByteArrayLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 La capitale d'Italia "
        "\\'e8 {\\field{\\*\\fldinst QFIELD CLZ__01__}{\\fldrslt __01__}}; la Commedia \\'e8 di "
        "{\\field{\\*\\fldinst QFIELD CLZ__02__}{\\fldrslt __02__}}.\\par }");
    QByteArray block = QuestionnaireBuilder::storedDocument(rtf);
    block += QuestionnaireBuilder::storedDocument(
        QuestionnaireBuilder::rtfOf(QStringLiteral("Milano\nRoma\nTorino")));
    // The second gap is typed and has no alternatives, yet its empty document keeps the place a
    // list would take.
    block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(QString()));
    for (int j = 0; j < 6; ++j)
        block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(QString()));
    return block;
}

// The image question's picture is written into `folder`: 200 x 100 pixels, with the area
// "Bosco" on its left half and "Lago" from x 120 to 180.
inline QuestionnaireBuilder sixTypes(const QString &folder)
{
    QuestionnaireBuilder builder = plainQuestionnaire(6);
    // Each question keeps the arrays a loadable record has and takes its type's fields.
    const auto shape
        = [&builder](int position, QuestionType type, int answers) -> QuestionRecord & {
        QuestionRecord &q = builder.questionnaire.Questions[position];
        q.QuestionType = type;
        q.AnswerCount = qint16(answers);
        q.MinAnswers = 0;
        q.MaxAnswers = qint16(answers);
        q.AnswerKey.clear();
        q.AnswerPoints.reset(0, qMax(0, answers - 1), 0, 0);
        q.RowHeight = 600;
        q.AnswerBorders = -1;
        return q;
    };
    // Counted from 1: 3 is "Altro", whose controls stand at index 2.
    shape(Choice, QuestionType::MultipleChoice, 3).OtherAnswerIndex = 3;
    shape(Open, QuestionType::OpenAnswer, 1).AnswerLines = 2;
    shape(TrueFalse, QuestionType::TrueFalse, 2);
    QuestionRecord &matching = shape(Matching, QuestionType::Matching, 2);
    matching.TypeData = QStringLiteral("Francia\tItalia\tSpagna");
    matching.TargetCount = 3;
    // One digit per gap: 1 offers the listed alternatives, 0 takes typed text.
    shape(Cloze, QuestionType::Cloze, 2).ClozeChoiceMask = QStringLiteral("10");
    const QString picture = QDir(folder).filePath(QStringLiteral("mappa.png"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(QColor(120, 170, 90));
    image.save(picture, "PNG");
    // Pads to four digits, so 5 becomes 0005. Longer numbers are not cut and would shift what
    // follows, so lengths and coordinates have to stay below 10000.
    const auto four = [](qsizetype v) {
        return QString::number(v).rightJustified(4, u'0');
    };
    QuestionRecord &areas = shape(Image, QuestionType::ImageAreas, 2);
    // After the path come 0200, 0100, the last area's index 0001, then 0005Bosco and 0004Lago. The
    // areas follow as a point count and x, y pairs: 0004, then (0,0), (100,0), (100,100), (0,100)
    // for "Bosco".
    areas.TypeData = four(picture.size()) + picture + four(200) + four(100) + four(1) + four(5)
        + QStringLiteral("Bosco") + four(4) + QStringLiteral("Lago") + four(4) + four(0) + four(0)
        + four(100) + four(0) + four(100) + four(100) + four(0) + four(100) + four(4) + four(120)
        + four(0) + four(180) + four(0) + four(180) + four(100) + four(120) + four(100);
    // Replaces the 2 set by shape: two areas, but up to three markers.
    areas.MaxAnswers = 3;
    areas.MarkerIcon = QStringLiteral("5");
    builder.textBlocks = {
        QuestionnaireBuilder::questionBlock(
            QStringLiteral("Quali animali hai in casa?"),
            {QStringLiteral("Un cane"), QStringLiteral("Un pesce"), QStringLiteral("Altro")}),
        QuestionnaireBuilder::questionBlock(QStringLiteral("Dove vivi?"), {QStringLiteral("Roma")}),
        QuestionnaireBuilder::questionBlock(
            QStringLiteral("Vero o falso?"),
            {QStringLiteral("Il Po è un fiume"), QStringLiteral("Il Tevere passa per Milano")}),
        QuestionnaireBuilder::questionBlock(QStringLiteral("Di quale paese è la capitale?"),
                                            {QStringLiteral("Parigi"), QStringLiteral("Madrid")}),
        clozeBlock(),
        QuestionnaireBuilder::questionBlock(QStringLiteral("Dove sono il bosco e il lago?"), {}),
    };
    return builder;
}

inline void clickOption(QWidget *option)
{
    // Clicks near the left end, because a radio button reacts on its indicator and label and not
    // on the empty space of a wide widget.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Answers the cloze dialog with `answer` once it is up; false when it never opened.
inline bool answerGap(RichTextControl *text, int field, std::function<void(ClozeFrm &)> answer)
{
    bool opened = false;
    // Has to be queued before the signal: the emit does not return while the dialog is up, and the
    // timer fires inside the dialog's event loop. `answer` must therefore close the dialog.
    QTimer::singleShot(0, [&opened, answer] {
        if (auto *dialog = qobject_cast<ClozeFrm *>(QApplication::activeModalWidget())) {
            opened = true;
            answer(*dialog);
        }
    });
    emit text->FieldClicked(field);
    return opened;
}

// Answers the question at `position` as the respondent would. The "other" text of the choice
// question is the scripted messages' next input.
inline void answerQuestion(AnswerTestRun &test, int position, ScriptedMessageService &messages)
{
    QuestionFrm *w = test.window;
    switch (Position(position)) {
    case Choice:
        AnswerTestRun::click(w->Picture3.at(0));
        AnswerTestRun::click(w->TXTextControl2.at(2)); // "Altro" asks for its text
        QCOMPARE(test.state(position).OtherText, QStringLiteral("Un gatto"));
        break;
    case Open:
        // The focus may arrive some time after the window shows, so it is waited for rather than
        // checked once.
        QTRY_VERIFY(w->TXTextControl3->hasFocus());
        QTest::keyClicks(w->TXTextControl3, QStringLiteral("Roma"));
        QTest::keyClick(w->TXTextControl3, Qt::Key_Return);
        QTest::keyClick(w->TXTextControl3, Qt::Key_Return); // a third line is refused
        QTest::keyClicks(w->TXTextControl3, QStringLiteral("EUR"));
        QCOMPARE(messages.beeps, 1);
        break;
    case TrueFalse:
        AnswerTestRun::click(w->Picture4a.at(0));
        // A click on the text steps from none to true to false, so two clicks mark the second
        // statement false.
        AnswerTestRun::click(w->TXTextControl2.at(1));
        AnswerTestRun::click(w->TXTextControl2.at(1));
        break;
    case Matching:
        w->Combo1.at(0)->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->Combo1.at(0), Qt::Key_Down);
        w->Combo1.at(1)->setFocus();
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(w->Combo1.at(1), Qt::Key_Down);
        break;
    case Image: {
        // Two markers placed, the second dragged from outside the areas into "Lago".
        QTest::mouseClick(w->Picture5, Qt::LeftButton, {}, QPoint(20, 50));
        QTest::mouseClick(w->Picture5, Qt::LeftButton, {}, QPoint(190, 50));
        QLabel *marker = w->Image3.at(1);
        QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(8, 8));
        // Built by hand so that the move carries the held left button. The marker's origin is at
        // pixel (182, 42), so local (-32, 8) is (150, 50) on the picture, between 120 and 180.
        QMouseEvent drag(QEvent::MouseMove, QPointF(-32, 8), marker->mapToGlobal(QPointF(-32, 8)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(marker, &drag);
        QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(-32, 8));
        QCOMPARE(w->markerPositions().at(1).Left, 150 * 15 - 120);
        break;
    }
    case Cloze:
        QVERIFY(answerGap(w->TXTextControl1, 1, [](ClozeFrm &dialog) {
            QCOMPARE(dialog.fpSpread1->rowCount(), 3);
            // Row 1 counts from 0 and is "Roma". visualRect gives viewport coordinates, so the
            // click goes to the viewport.
            const QRect cell = dialog.fpSpread1->visualRect(dialog.fpSpread1->model()->index(1, 1));
            QTest::mouseClick(dialog.fpSpread1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }));
        QVERIFY(answerGap(w->TXTextControl1, 2, [](ClozeFrm &dialog) {
            QTest::keyClicks(dialog.Text1, QStringLiteral("Dante"));
            QTest::keyClick(dialog.Text1, Qt::Key_Return); // the default button
        }));
        break;
    }
}

} // namespace sixtypes
