/*
 * Brings stored answers back into the question window, writes the true and false captions, and
 * shows message and section introduction texts. Each function taking a run position first resolves
 * it to a question index through the run state, and gives up quietly when there is nothing to work
 * on. Texts reach the message window only after the text service finds something visible in them.
 * Only ShowSectionIntro changes the run, by marking a section as introduced.
 */
#include "QuestionMessages.h"

#include "Platform/Units.h"
#include "engine/AnswerStrings.h"
#include "engine/TextNumber.h"
#include "engine/services/EngineDialogs.h"
#include "engine/services/QuestionWindow.h"
#include "engine/services/TextBlocks.h"

void RestoreAnswer(const Questionnaire &questionnaire, const RunState &run, QuestionWindow &window,
                   int position)
{
    const int q = run.questionAt(position);
    const QuestionState *state = run.questionState(q);
    if (!state || state->Answer.isEmpty() || !questionnaire.Questions.contains(q))
        return;
    const QuestionRecord &question = questionnaire.Questions[q];
    // Most types are restored from DisplayAnswer, but cloze fields come from Answer and markers
    // from their own data; the emptiness test above looks at Answer for all of them.
    const QString &d = state->DisplayAnswer;
    const int n = qMax(0, int(question.AnswerCount));
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
        // Marked boxes are toggled without asking for their present state, so the boxes must be
        // clear beforehand; a second call would toggle them again.
        for (int i = 0; i < n && i < d.size(); ++i) {
            if (d.at(i) == u'1')
                window.ToggleChoiceBox(i);
        }
        break;
    case QuestionType::OpenAnswer:
        window.setOpenAnswerText(d);
        break;
    case QuestionType::TrueFalse:
        // One character per statement: 1 marks true, 2 marks false, anything else leaves the row
        // unmarked. "120" gives true, false, unmarked.
        for (int i = 0; i < n && i < d.size(); ++i) {
            if (d.at(i) == u'1')
                window.ToggleTrueMark(i);
            else if (d.at(i) == u'2')
                window.ToggleFalseMark(i);
        }
        break;
    case QuestionType::Matching:
        for (int i = 0; i < n; ++i) {
            // Each row takes two characters: "0301" holds code 3 for row 0, which selects list
            // entry 2, and code 1 for row 1, which selects the empty entry 0. With 4 targets,
            // codes 1 to 5 are accepted.
            const int code = textWholeNumber(d.mid(2 * i, 2));
            // Codes name the empty entry (1) and the targets; anything else selects nothing.
            if (code >= 1 && code - 1 <= qMax(0, int(question.TargetCount)))
                window.setListChoice(i, code - 1);
        }
        break;
    case QuestionType::Cloze: {
        // Empty parts are kept by the split, so each text stays at its field: "a", nothing, "b"
        // fills fields 0 and 2.
        const QStringList parts = state->Answer.split(u'\t');
        for (int i = 0; i < n && i < parts.size(); ++i) {
            if (!parts.at(i).isEmpty())
                window.setClozeFieldText(i, parts.at(i));
        }
        break;
    }
    case QuestionType::ImageAreas: {
        // The exact positions when the run kept them, else those of the stored groups.
        const QList<MarkerPosition> stored
            = state->Markers.isEmpty() ? ParseMarkerData(state->MarkerData) : state->Markers;
        const qsizetype shown = window.answerSnapshot().Markers.size();
        for (int k = 0; k < shown; ++k) {
            // When fewer positions are stored than markers exist, value() supplies a default
            // MarkerPosition for the rest instead of reading past the end.
            const MarkerPosition marker = stored.value(k);
            window.placeMarker(k, marker.Left, marker.Top, marker.Visible);
        }
        break;
    }
    default:
        break;
    }
}

void DrawTrueFalseButtons(const Questionnaire &questionnaire, const RunState &run,
                          QuestionWindow &window, int item, int which, int position)
{
    const int q = run.questionAt(position);
    if (!questionnaire.Questions.contains(q))
        return;
    const QuestionRecord &question = questionnaire.Questions[q];
    // Testing for the other box, rather than for this one, lets every value besides 0 and 1 draw
    // both.
    if (which != 1)
        window.drawTrueFalseCaption(item, 0, question.ChoiceLabels[1], question.ChoiceLabels[0]);
    if (which != 0)
        window.drawTrueFalseCaption(item, 1, question.ChoiceLabels[3], question.ChoiceLabels[2]);
}

// With a box 255 wide and a text 200.5 wide, the text rounds to 200, the room is 55 and the
// caption starts at 27. A text larger than the box gives a negative origin, so it sticks out on
// both sides.
QPoint TrueFalseCaptionOrigin(double boxWidth, double boxHeight, double textWidth,
                              double textHeight)
{
    const double w = double(roundHalfEven(textWidth));
    const double h = double(roundHalfEven(textHeight));
    return QPoint(int(roundHalfEven(boxWidth - w) / 2), int(roundHalfEven(boxHeight - h) / 2));
}

void ShowQuestionnaireMessage(const Questionnaire &questionnaire, const RunState &run,
                              const EngineServices &services, int position, int number)
{
    if (!services.texts || !services.dialogs)
        return;
    QString text;
    if (position < 0) {
        if (number < 0 || number >= int(questionnaire.QuestionnaireTexts.Messages.size()))
            return;
        text = questionnaire.QuestionnaireTexts.Messages[std::size_t(number)];
    } else {
        const int q = run.questionAt(position);
        if (q == 0)
            return;
        text = services.texts->messageBlock(q, number);
    }
    if (!services.texts->hasVisibleText(text))
        return;
    services.dialogs->showMessageWindow(text);
}

void ShowSectionIntro(const Questionnaire &questionnaire, RunState &run,
                      const EngineServices &services, int position)
{
    const int q = run.questionAt(position);
    if (!questionnaire.Questions.contains(q) || !services.texts || !services.dialogs)
        return;
    const int s = questionnaire.Questions[q].SectionIndex;
    // SectionIntroShown is indexed by the section number itself, so it needs more than s entries;
    // a section beyond its end gets no introduction.
    if (s < 1 || !questionnaire.Sections.contains(s) || s >= run.SectionIntroShown.size())
        return;
    if (run.SectionIntroShown.at(s))
        return;
    const QString &intro = questionnaire.Sections[s].IntroText;
    // Leaving here keeps the mark unset, so an introduction without visible text does not count as
    // shown.
    if (!services.texts->hasVisibleText(intro))
        return;
    // Marked before the window opens, so a call that arrives while it is open does not show the
    // introduction again.
    run.SectionIntroShown[s] = true;
    services.dialogs->showMessageWindow(intro);
}
