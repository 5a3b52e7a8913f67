/*
 * Draws the header above a question through a QuestionHeaderView: a strip for the section title
 * and, below it, a strip of buttons for the question's header objects. Positions come from the
 * pure functions of QuestionHeaderLayout; this code decides what is shown and passes the results
 * to the view. The view carries the state between the two steps, since LayoutQuestionHeader reads
 * back the section strip's place and visibility that DrawSectionHeader has set.
 */
#include "QuestionHeader.h"

#include "engine/services/QuestionHeaderView.h"

namespace {

constexpr int SectionStrip = 0;
constexpr int ObjectStrip = 1;
constexpr int HeaderPlacement = 5; // opened with the question and shown in the header

void drawWindowLines(QuestionHeaderView &view, const QList<HeaderLine> &lines)
{
    for (const HeaderLine &line : lines)
        view.drawWindowLine(line);
}

void drawGrips(QuestionHeaderView &view, int strip)
{
    for (const HeaderLine &line : gripMarks(view.stripHeight(strip)))
        view.drawStripLine(strip, line);
}

} // namespace

// The number stored is the index in Objects, not the place in the returned list, so a button's tag
// still leads to the right record when objects in between are skipped. With objects 1 and 3
// qualifying, the numbers are 1 and 3.
QList<HeaderObject> QuestionHeaderObjects(const QuestionRecord &question)
{
    QList<HeaderObject> objects;
    if (question.ObjectPrompt.SuppressObjects != 0 || question.ObjectPrompt.NoHeaderObjects != 0)
        return objects;
    const BoundedArray<MediaObject> &all = question.Objects;
    for (int i = all.lower(); i <= all.upper(); ++i) {
        const MediaObject &object = all[i];
        if (!object.FileName.isEmpty() && object.Placement == HeaderPlacement)
            objects << HeaderObject {i, object.ObjectKind, object.Caption};
    }
    return objects;
}

void DrawSectionHeader(const Questionnaire &questionnaire, const RunState &run,
                       QuestionHeaderView &view, int position)
{
    const int q = run.questionAt(position);
    // Section 0 stands for no section, which is also the result when the position has no question.
    const int s = q >= 1 ? questionnaire.Questions[q].SectionIndex : 0;
    const int width = view.scaleWidth();
    const bool inSection = s > 0;
    if (inSection) {
        view.moveStrip(SectionStrip, 0, HeaderGeometry::StripTop, width);
        drawWindowLines(
            view, engravedLine(HeaderGeometry::StripTop + view.stripHeight(SectionStrip), width));
        view.drawTitleBand(SectionStrip, questionnaire.Sections.value(s).Title);
        drawGrips(view, SectionStrip);
    }
    // The line at the window's top edge is drawn with or without a section.
    drawWindowLines(view, engravedLine(0, width));
    view.setStripVisible(SectionStrip, inSection);
}

void LayoutQuestionHeader(const Questionnaire &questionnaire, const RunState &run,
                          QuestionHeaderView &view, int position)
{
    const int q = run.questionAt(position);
    const QList<HeaderObject> objects
        = q >= 1 ? QuestionHeaderObjects(questionnaire.Questions[q]) : QList<HeaderObject>();
    // Only the strip is hidden here; its buttons are not touched, and the next question with
    // objects places its own over them from button 0.
    if (objects.isEmpty()) {
        view.setStripVisible(ObjectStrip, false);
        return;
    }
    const int width = view.scaleWidth();
    // With a section strip at 30 and 400 high, the object strip starts at 30 + 400 + 30 = 460.
    const int top = objectStripTop(view.stripVisible(SectionStrip), view.stripTop(SectionStrip),
                                   view.stripHeight(SectionStrip));
    view.moveStrip(ObjectStrip, 0, top, width);
    drawWindowLines(view, engravedLine(top + view.stripHeight(ObjectStrip), width));
    view.drawTitleBand(ObjectStrip, QString());
    drawGrips(view, ObjectStrip);
    // Falls on the line that DrawSectionHeader drew: 460 - 30 = 430 is the section strip's lower
    // line, and without a section 30 - 30 = 0 is the window's top line.
    drawWindowLines(view, engravedLine(top - HeaderGeometry::StripGap, width));
    const QList<HeaderButton> buttons = layoutObjectButtons(objects, view.buttonWidth());
    for (int n = 0; n < buttons.size(); ++n)
        view.placeObjectButton(n, buttons.at(n));
    view.setStripVisible(ObjectStrip, true);
}
