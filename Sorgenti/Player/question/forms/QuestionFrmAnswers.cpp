// The question window's answer input: the marks, the answer texts, the typed answer, the list
// choices and the question text's fields, and what the engine reads of them.

#include "ClozeFrm.h"
#include "IconsFrm.h"
#include "QuestionFrm.h"
#include "TwipsGeometry.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/RichTextControl.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/TextFields.h"
#include "core/forms/WindowHelpers.h"
#include "engine/QuestionMessages.h"
#include "engine/RunControl.h"
#include "engine/RunState.h"
#include "question/AnswerInput.h"
#include "question/QuestionLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Resolves the run's current position to a question number and looks that up in the questionnaire;
// nullptr when the number is not in it. The handlers below fetch the record anew at each call and
// return early on nullptr, so a late event without a question changes nothing.
const QuestionRecord *shownQuestion()
{
    const Questionnaire &qn = AppQuestionnaire().data();
    const int q = AppRunState().questionAt(AppRunState().CurrentPosition);
    return qn.Questions.contains(q) ? &qn.Questions[q] : nullptr;
}

// A mark counts as marked when its Tag's numeric value is not 0.
bool tagMarked(const QWidget *box)
{
    // A null box counts as unmarked, so callers may pass the result of an out-of-range list lookup
    // directly.
    return box && LeadingNumericValue(box->property("Tag").toString()) != 0;
}

// The counting of marked boxes, and the exclusive true/false rule, take a Tag of exactly 1.
bool tagIsOne(const QWidget *box)
{
    return box && LeadingNumericValue(box->property("Tag").toString()) == 1;
}

QString selectAnswerMessage()
{
    return QStringLiteral("Seleziona la risposta...");
}

} // namespace

// Connects the controls of the question just built to their handlers. The lambdas capture each
// control's list index, so the lists must keep their order while the question is shown. Each
// answer text's Tag is set here to its loaded colour, and ToggleChoiceBox later reads it back to
// undo a highlight.
void QuestionFrm::wireAnswerControls()
{
    // No control holds the mouse when a question starts, so the first hover runs the full entering
    // path of answerHover.
    m_capture = nullptr;
    const auto watchMark = [this](QLabel *box) {
        // Without tracking, Qt sends a widget mouse moves only while a button is held down, and
        // hovering would go unnoticed.
        box->setMouseTracking(true);
        box->installEventFilter(this);
    };
    for (QLabel *box : std::as_const(Picture3))
        watchMark(box);
    for (QLabel *box : std::as_const(Picture4a))
        watchMark(box);
    for (QLabel *box : std::as_const(Picture4b))
        watchMark(box);
    for (int i = 0; i < Combo1.size(); ++i) {
        QComboBox *combo = Combo1.at(i);
        // Entry 0 stands for no choice. The Tag is set before the signal is connected because
        // answerHover reads it even if the list is never touched.
        combo->setProperty("Tag", 0);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { listChoiceChanged(i); });
    }
    for (int i = 0; i < TXTextControl2.size(); ++i) {
        RichTextControl *text = TXTextControl2.at(i);
        // The colour the text was loaded with is its normal background, which the highlight
        // gives back; also when no text file could be read.
        text->setProperty("Tag", QString::number(text->document()->BackColor()));
        connect(text, &RichTextControl::Click, this, [this, i] { answerTextClicked(i); });
        connect(text, &RichTextControl::FieldClicked, this,
                [this, i](int field) { answerFieldClicked(i, field); });
        connect(text, &RichTextControl::MouseMove, this,
                [this, i, text](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
                    answerHover(text, i, QPoint(x, y), false);
                });
    }
    // Only an image question has a picture; the markers are watched as well because they lie on it
    // and receive their own mouse events.
    if (Picture5) {
        Picture5->setMouseTracking(true);
        Picture5->installEventFilter(this);
        for (QLabel *marker : std::as_const(Image3))
            marker->installEventFilter(this);
    }
    // The question text and the typed answer belong to the window and outlive the question, while
    // this method runs again for the next one. Qt::UniqueConnection keeps a click or key from
    // being handled twice; it works with member function pointers but not with lambdas.
    connect(TXTextControl1, &RichTextControl::FieldClicked, this,
            &QuestionFrm::questionFieldClicked, Qt::UniqueConnection);
    connect(TXTextControl3, &RichTextControl::KeyPress, this, &QuestionFrm::typedKeyPress,
            Qt::UniqueConnection);
    wireKeyboard();
}

// Offers an event first to the keyboard handling, then to the markers, and only then treats it as
// one for a mark. True means the event is consumed; false leaves it to the label's own handling.
bool QuestionFrm::answerControlEvent(QObject *watched, QEvent *event)
{
    if (keyboardEvent(watched, event))
        return true;
    if (markerEvent(watched, event))
        return true;
    auto *box = qobject_cast<QLabel *>(watched);
    if (!box)
        return false;
    // Each lookup overwrites index, and the next list is searched only while it is still negative.
    // The second false mark, for example, gives -1 in Picture3, -1 in Picture4a and 1 in
    // Picture4b, so it ends as index 1 with kind 2.
    int index = int(Picture3.indexOf(box));
    int kind = 0; // 0 choice, 1 true, 2 false
    if (index < 0 && (index = int(Picture4a.indexOf(box))) >= 0)
        kind = 1;
    else if (index < 0 && (index = int(Picture4b.indexOf(box))) >= 0)
        kind = 2;
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        answerHover(box, index, move->position().toPoint(), kind != 0);
        return true;
    }
    // Presses are swallowed because a mark reacts to the release. A double click brings two
    // releases and so toggles the mark twice, back to where it was.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        // Sliding off the mark before letting go cancels the click; the event is still consumed.
        if (release->button() != Qt::LeftButton
            || !box->rect().contains(release->position().toPoint()))
            return true;
        // A modal box may open: no control keeps the pointer meanwhile.
        releaseAnswerCapture();
        if (kind == 0)
            ToggleChoiceBox(index);
        else if (kind == 1)
            ToggleTrueMark(index);
        else
            ToggleFalseMark(index);
        return true;
    }
    default:
        return false;
    }
}

// Detects entering and leaving through the mouse capture: the control under the pointer takes it,
// so moves keep arriving after the pointer has left, and a position outside the control's bounds
// then means leaving. Entering highlights the answer text at the same index, and leaving passes
// keep so that a chosen answer can stay highlighted.
void QuestionFrm::answerHover(QWidget *control, int index, QPoint at, bool trueFalseBox)
{
    const QuestionRecord *question = shownQuestion();
    if (!question)
        return;
    // Marks report pixels, answer texts twips.
    const bool isText = qobject_cast<RichTextControl *>(control) != nullptr;
    const int width = isText ? pixelsToTwips(control->width()) : control->width();
    const int height = isText ? pixelsToTwips(control->height()) : control->height();
    RichTextControl *text = TXTextControl2.value(index);
    // Only choice and list questions have a choice that outlasts the hover; for other types keep
    // is false. The value() lookups give null for an index without a control, which also counts as
    // not chosen.
    const bool keep = (question->QuestionType == QuestionType::MultipleChoice
                       && tagMarked(Picture3.value(index)))
        || (question->QuestionType == QuestionType::Matching && Combo1.value(index)
            && Combo1.at(index)->property("Tag").toInt() != 0);
    if (at.x() >= 0 && at.x() <= width && at.y() >= 0 && at.y() <= height) {
        // Further moves inside the control that already holds the capture need no work, so the
        // highlight and the status message are set once per entry.
        if (m_capture == control)
            return;
        // One control at most holds the capture, so the previous holder gives it up before
        // m_capture is overwritten.
        releaseAnswerCapture();
        m_capture = control;
        if (isText)
            static_cast<RichTextControl *>(control)->SetMouseCapture(true);
        else
            control->grabMouse();
        if (trueFalseBox && !control->toolTip().isEmpty())
            AppEngineServices().appStatusBar().Message(control->toolTip());
        HighlightChoice(text, *question, keep, true);
        return;
    }
    // A control that does not hold the capture must not take it from the one that does.
    if (m_capture == control)
        releaseAnswerCapture();
    if (trueFalseBox)
        AppEngineServices().appStatusBar().Message(selectAnswerMessage());
    HighlightChoice(text, *question, keep, false);
}

// Gives the mouse back in the same way it was taken: SetMouseCapture for an answer text,
// releaseMouse for a mark. It may be called at any time, since m_capture is a QPointer and turns
// null when its control is deleted, which ends the method early.
void QuestionFrm::releaseAnswerCapture()
{
    if (!m_capture)
        return;
    if (auto *text = qobject_cast<RichTextControl *>(m_capture.data()))
        text->SetMouseCapture(false);
    else
        m_capture->releaseMouse();
    m_capture = nullptr;
}

// Changes the picture and the Tag together, so what the user sees and what the engine reads stay
// in step. The list holding the box selects the icon set: choice and true marks use IconSpecs[0],
// and a box in neither of those lists is drawn as a false mark from IconSpecs[1].
void QuestionFrm::setMarkPicture(QLabel *box, bool marked)
{
    const QuestionRecord *question = shownQuestion();
    if (!box || !question)
        return;
    QPixmap picture;
    if (Picture3.contains(box)) {
        const int set = IconSetNumber(question->IconSpecs[0], IconsFrm::ChoiceSets);
        picture = marked ? IconsFrm::Image2b(set) : IconsFrm::Image2a(set);
    } else if (Picture4a.contains(box)) {
        const int set = IconSetNumber(question->IconSpecs[0], IconsFrm::TrueFalseSets);
        picture = marked ? IconsFrm::Image1b(set) : IconsFrm::Image1a(set);
    } else {
        const int set = IconSetNumber(question->IconSpecs[1], IconsFrm::TrueFalseSets);
        picture = marked ? IconsFrm::Image1d(set) : IconsFrm::Image1c(set);
    }
    box->setPixmap(picture);
    box->setProperty("Tag", marked ? QStringLiteral("1") : QStringLiteral("0"));
}

void QuestionFrm::setAnswerTextBack(int index, qint32 colour)
{
    if (RichTextControl *text = TXTextControl2.value(index))
        text->document()->SetBackColor(colour);
}

// Clears a marked box at once; marking a clear one first checks the maximum. With a maximum of 3
// and three boxes marked, a fourth click only beeps. With a maximum of 0 or 1, the earlier choice
// is cleared and the new one takes its place.
void QuestionFrm::ToggleChoiceBox(int index)
{
    const QuestionRecord *question = shownQuestion();
    QLabel *box = Picture3.value(index);
    if (!question || !box)
        return;
    if (tagMarked(box)) {
        setMarkPicture(box, false);
        // The Tag holds the colour the text was loaded with, stored by wireAnswerControls.
        if (question->HighlightSelected && TXTextControl2.value(index))
            setAnswerTextBack(index, TXTextControl2.at(index)->property("Tag").toInt());
        return;
    }
    int marked = 0;
    int highest = -1;
    // The record's answer count and the number of boxes built may differ; the smaller one keeps
    // the loop within the list.
    const int count = qMin(int(question->AnswerCount), int(Picture3.size()));
    for (int i = 0; i < count; ++i) {
        if (tagIsOne(Picture3.at(i))) {
            ++marked;
            highest = i;
        }
    }
    // A maximum below 1 is taken as 1: one choice at a time.
    const int maximum = qMax(1, int(question->MaxAnswers));
    if (marked >= maximum) {
        if (maximum > 1) {
            messageService().beep();
            return;
        }
        // That box is marked, so the nested call takes the clearing branch and returns without
        // coming back here.
        if (highest >= 0)
            ToggleChoiceBox(highest);
    }
    setMarkPicture(box, true);
    if (question->HighlightSelected)
        setAnswerTextBack(index, question->HighlightColor);
    // OtherAnswerIndex counts from 1 and index from 0: a value of 3 means the box at index 2, and
    // 0 matches no box. While the cover is up, the mark is set but no text is asked for.
    if (question->OtherAnswerIndex != index + 1 || coverVisible())
        return;
    // The box runs as an engine step: a clock that runs out meanwhile is carried out once the
    // typed text is stored, never under the box.
    EngineStep step(AppEngineServices().runControl());
    // The input box runs its own event loop, during which another question may be shown or the
    // window unloaded. The serial taken here reveals that afterwards, and the typed text is then
    // dropped instead of being stored with the wrong question.
    const int serial = m_shownSerial;
    QuestionState *state = AppRunState().stateAt(AppRunState().CurrentPosition);
    InputRequest request;
    request.prompt = QStringLiteral("Inserisci la tua risposta:");
    request.title = QStringLiteral("Informazioni...");
    request.defaultText = state ? state->OtherText : QString();
    std::optional<QString> reply;
    {
        NormalPointerScope normal;
        reply = messageService().input(request);
    }
    if (m_unloaded || serial != m_shownSerial)
        return;
    // Looked up again because the pointer obtained before the box may no longer be valid after it.
    state = AppRunState().stateAt(AppRunState().CurrentPosition);
    // A missing or empty reply leaves the earlier text as it was.
    if (state && reply && !reply->isEmpty())
        state->OtherText = *reply;
}

// Marking true clears false through ToggleFalseMark, and the reverse holds there. The calls cannot
// go round in circles: the partner is called only when it is marked, so it takes its clearing
// branch, which calls nobody. Clicking the marked box again leaves both clear.
void QuestionFrm::ToggleTrueMark(int index)
{
    QLabel *box = Picture4a.value(index);
    if (!box)
        return;
    if (tagMarked(box)) {
        setMarkPicture(box, false);
    } else {
        setMarkPicture(box, true);
        if (tagIsOne(Picture4b.value(index)))
            ToggleFalseMark(index);
    }
    // setMarkPicture has just replaced the whole picture, so a caption that belongs on the button
    // must be drawn again after it. The 0 names the true box; ToggleFalseMark passes 1.
    const QuestionRecord *question = shownQuestion();
    if (question && question->CaptionsOnButtons)
        DrawTrueFalseButtons(AppQuestionnaire().data(), AppRunState(), *this, index, 0,
                             AppRunState().CurrentPosition);
}

// The mirror image of ToggleTrueMark. With true marked, a call sets false to 1 first, then finds
// true at 1 and has it cleared; each of the two calls redraws the caption of its own box.
void QuestionFrm::ToggleFalseMark(int index)
{
    QLabel *box = Picture4b.value(index);
    if (!box)
        return;
    if (tagMarked(box)) {
        setMarkPicture(box, false);
    } else {
        setMarkPicture(box, true);
        if (tagIsOne(Picture4a.value(index)))
            ToggleTrueMark(index);
    }
    const QuestionRecord *question = shownQuestion();
    if (question && question->CaptionsOnButtons)
        DrawTrueFalseButtons(AppQuestionnaire().data(), AppRunState(), *this, index, 1,
                             AppRunState().CurrentPosition);
}

void QuestionFrm::answerTextClicked(int index)
{
    const QuestionRecord *question = shownQuestion();
    if (!question)
        return;
    // The toggle may open the input box for a free answer, and the text must not hold the mouse
    // meanwhile.
    releaseAnswerCapture();
    if (question->QuestionType == QuestionType::MultipleChoice) {
        ToggleChoiceBox(index);
    } else if (question->QuestionType == QuestionType::TrueFalse) {
        // Repeated clicks go none, true, false, none.
        if (!tagIsOne(Picture4a.value(index)) && !tagIsOne(Picture4b.value(index)))
            ToggleTrueMark(index);
        else
            ToggleFalseMark(index);
    }
}

void QuestionFrm::answerFieldClicked(int index, int field)
{
    RichTextControl *text = TXTextControl2.value(index);
    if (!text)
        return;
    text->document()->SetFieldCurrent(field);
    EvaluateTextField(*text->document(), -1, -1, false);
}

// Handles both kinds of field in the question text: a gap opens the dialog and takes its answer
// back into the field, while any other field is evaluated in place.
void QuestionFrm::questionFieldClicked(int field)
{
    RichTextDocument *document = TXTextControl1->document();
    const QString data = document->FieldData(field);
    if (!IsClozeField(data)) {
        document->SetFieldCurrent(field);
        EvaluateTextField(*document, -1, -1, false);
        return;
    }
    const int gap = ClozeGapNumber(data);
    if (gap == 0)
        return; // a field that names no gap opens nothing
    BusyPointerScope busy;
    document->SetFieldCurrent(field);
    // The dialog runs as an engine step, like the other box: an expiry under it is carried out
    // once the gap's text is stored.
    EngineStep step(AppEngineServices().runControl());
    // As with the free answer's box, the serial shows after exec() whether the same question is
    // still on the screen; if not, the answer is discarded.
    const int serial = m_shownSerial;
    const int position = AppRunState().CurrentPosition;
    {
        ClozeFrm dialog(this);
        dialog.setRecordIndex(position);
        dialog.setFieldNumber(gap);
        dialog.setAnswerText(document->FieldText());
        dialog.exec();
        if (m_unloaded || serial != m_shownSerial)
            return;
        // A cancelled dialog leaves the gap's text untouched. An answer confirmed empty is
        // replaced by the gap's placeholder.
        if (!dialog.CancelPressed()) {
            QString answer = dialog.AnswerText();
            if (answer.isEmpty())
                answer = ClozePlaceholder(data);
            // SetFieldText writes to the current field, which may have changed while the dialog
            // was open, so the clicked field is selected again first.
            document->SetFieldCurrent(field);
            document->SetFieldText(answer);
        }
    }
    setPointer(PointerShape::Normal);
}

// Checks a key against the question's input kind, its number of lines and the text typed so far.
// An accepted code stays as it is; a refused one is set to 0 through the pointer, with a beep.
void QuestionFrm::typedKeyPress(int *code)
{
    const QuestionRecord *question = shownQuestion();
    if (!code || !question)
        return;
    if (TypedKeyAccepted(*code, question->InputKind, question->AnswerLines,
                         TXTextControl3->document()->Text()))
        return;
    *code = 0;
    messageService().beep();
}

void QuestionFrm::listChoiceChanged(int item)
{
    QComboBox *combo = Combo1.value(item);
    const QuestionRecord *question = shownQuestion();
    if (!combo || !question)
        return;
    // The item's Tag is the entry chosen, which the highlight rule reads: a set item keeps its
    // answer text highlighted, an emptied one gives the text its colour back.
    const int entry = qMax(0, combo->currentIndex());
    // An index of -1, which Qt uses for no selection, is stored as 0 like the empty entry.
    // Choosing entry 3 stores 3, so answerHover keeps that text highlighted when the pointer
    // leaves.
    combo->setProperty("Tag", entry);
    HighlightChoice(TXTextControl2.value(item), *question, entry != 0, entry != 0);
}

// Reads the answer straight from the controls. Only the members for the shown question's type are
// filled, in display order; without a question the snapshot carries just the two twips-per-pixel
// factors.
AnswerSnapshot QuestionFrm::answerSnapshot() const
{
    AnswerSnapshot snapshot;
    snapshot.TwipsPerPixelX = twipsPerPixel();
    snapshot.TwipsPerPixelY = twipsPerPixelY();
    const QuestionRecord *question = shownQuestion();
    if (!question)
        return snapshot;
    switch (question->QuestionType) {
    case QuestionType::MultipleChoice:
        for (const QLabel *box : Picture3)
            snapshot.ChoiceMarks << tagMarked(box);
        break;
    case QuestionType::OpenAnswer:
        snapshot.OpenText = TXTextControl3->document()->Text();
        break;
    case QuestionType::TrueFalse:
        for (const QLabel *box : Picture4a)
            snapshot.TrueMarks << tagMarked(box);
        for (const QLabel *box : Picture4b)
            snapshot.FalseMarks << tagMarked(box);
        break;
    case QuestionType::Matching:
        for (const QComboBox *combo : Combo1)
            snapshot.ListChoices << qMax(0, combo->currentIndex());
        break;
    case QuestionType::Cloze: {
        RichTextDocument *document = TXTextControl1->document();
        // FieldText reads the current field, so the walk has to move it although the method is
        // const. The position is saved here and restored after the loop, so taking a snapshot does
        // not shift the user's field.
        const int current = document->FieldCurrent();
        // FieldNext(0) gives the first field and a result of 0 ends the walk, so a text without
        // fields adds nothing.
        for (int field = document->FieldNext(0); field != 0; field = document->FieldNext(field)) {
            document->SetFieldCurrent(field);
            snapshot.ClozeFields << document->FieldText();
        }
        document->SetFieldCurrent(current);
        break;
    }
    case QuestionType::ImageAreas:
        snapshot.Markers = markerPositions();
        break;
    default:
        break;
    }
    return snapshot;
}

void QuestionFrm::setOpenAnswerText(const QString &text)
{
    TXTextControl3->document()->SetText(text);
    TXTextControl3->SetSelStart(-1);
}

// An entry outside the list is ignored. Setting a different entry emits currentIndexChanged, so
// listChoiceChanged updates the Tag and the highlight just as for a choice made by the user.
void QuestionFrm::setListChoice(int item, int entry)
{
    QComboBox *combo = Combo1.value(item);
    if (combo && entry >= 0 && entry < combo->count())
        combo->setCurrentIndex(entry);
}

// Here field is a position counted from 0, not the document's own field number, and follows the
// order in which answerSnapshot lists the fields. For field 2, FieldNext(0) finds the first one
// and two more steps reach the third. With fewer fields the number becomes 0 and nothing is
// written.
void QuestionFrm::setClozeFieldText(int field, const QString &text)
{
    RichTextDocument *document = TXTextControl1->document();
    int number = document->FieldNext(0);
    for (int i = 0; i < field && number != 0; ++i)
        number = document->FieldNext(number);
    if (number == 0)
        return;
    document->SetFieldCurrent(number);
    document->SetFieldText(text);
}
