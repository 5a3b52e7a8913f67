#pragma once

#include "engine/RunState.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the answer controls of the question on display hold, read in one go. Lists are in screen
// order, from 0; only the lists of the question's own type are filled.
struct AnswerSnapshot
{
    QList<bool> ChoiceMarks; // multiple choice: box i is marked
    QString OpenText; // open answer: the plain text of the answer box
    QList<bool> TrueMarks; // true/false: the true box of statement i is marked
    QList<bool> FalseMarks; // true/false: the false box of statement i is marked
    QList<int> ListChoices; // matching: the entry chosen in item i's list (0 the empty one)
    QStringList ClozeFields; // cloze: the text of each text field of the question text
    QList<MarkerPosition> Markers; // image areas: every marker, placed or not
    double TwipsPerPixelX = 15; // the screen's, for the markers' centres
    double TwipsPerPixelY = 15;

    bool operator==(const AnswerSnapshot &) const = default;
};

// The question window as the engine sees it: the answer controls of the question on display.
// The toggles are the window's own click handlers (icon, tag, exclusive marks, highlight), so a
// restored answer behaves as if the respondent had just given it.
class QuestionWindow
{
public:
    virtual ~QuestionWindow();

    virtual AnswerSnapshot answerSnapshot() const = 0;

    virtual void ToggleChoiceBox(int index) = 0;
    virtual void ToggleTrueMark(int index) = 0;
    virtual void ToggleFalseMark(int index) = 0;
    // Sets the open answer's text and puts the caret after it.
    virtual void setOpenAnswerText(const QString &text) = 0;
    virtual void setListChoice(int item, int entry) = 0;
    // Makes text field `field` (from 0) the current field and sets its text.
    virtual void setClozeFieldText(int field, const QString &text) = 0;
    virtual void placeMarker(int marker, double left, double top, bool visible) = 0;
    // Draws a caption into the true (box 0) or false (box 1) mark of a statement row, centred
    // (at TrueFalseCaptionOrigin), and gives the box its tool tip.
    virtual void drawTrueFalseCaption(int item, int box, const QString &caption,
                                      const QString &toolTip)
        = 0;
    // Puts the keyboard focus into the open answer's box; a failure is ignored.
    virtual void focusAnswerBox() = 0;
};
