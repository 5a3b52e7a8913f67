#pragma once

#include "engine/ReportOutputs.h"

#include <QPoint>
#include <QRect>
#include <QString>

// The frame of the question window in twips, and the words of its close confirmation, without
// the window.

// The cover panel leaves the top 30 twips of the window free (the engraved line above the
// strips) and covers the rest of its inner area.
QRect QuestionCoverRect(int innerWidth, int innerHeight);

// Where the cover's label stands so that it is centred on the cover: each free extent (which
// may be fractional, converted from pixels) is rounded to whole twips, halves to even, and then
// halved with the remainder dropped.
QPoint CentredLabelOrigin(double coverInnerWidth, double coverInnerHeight, double labelWidth,
                          double labelHeight);

// The box shown when the respondent closes the program during a test that may not be
// interrupted.
QString CloseRefusedText();

// The question of the close confirmation; the loss sentence follows when a report would be lost.
QString CloseConfirmationText(const InterruptReportWalk &walk);

// The sentence that tells the respondent that an interruption loses the answers and a report.
QString ReportLossSentence();
