#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class RichTextDocument;

// The value of the control's current text field (see TextFieldCode). curPage and totalPages are
// the page being printed and the page count, -1 on screen.
// Not silent (a click on the field): a link opens through OpenLink, a built-in or custom field
// shows its value in a box titled with its name, or says why it has none. Silent: nothing is
// shown or opened. Answers the value; empty for cloze gaps, unknown kinds and fields without one.
QString EvaluateTextField(RichTextDocument &textControl, int curPage, int totalPages, bool silent);

// Gives every field of the control its value, silently; a field without a value keeps its text.
void UpdateTextFields(RichTextDocument &textControl, int curPage, int totalPages);

// The clock of the date and time fields: the system's, until a test installs its own (an empty
// function puts the system's back).
void setTextFieldClock(std::function<QDateTime()> clock);
