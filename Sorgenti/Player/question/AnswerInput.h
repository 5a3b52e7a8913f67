#pragma once

#include <QPoint>
#include <QString>

// The rules of answer input that need no window: the typed answer's key filter, the cloze gap a
// field names, and the geometry of picture markers. Lengths are twips unless said otherwise.

// Whether the typed-answer box takes a key. `code` is the character code (8 Backspace, 13 Enter),
// `inputKind` the question's kind (1 decimal number, 2 whole number, 3 letters, anything else
// free text), `answerLines` the most lines the box may hold (0: Enter follows the kind) and
// `text` the box's plain text now, whose line feeds count the lines already there.
bool TypedKeyAccepted(int code, int inputKind, int answerLines, const QString &text);

// A cloze gap's field data is "CLZ__nn__": the gap number (from 1) stands at characters 6 and 7,
// 0 when there is none; the placeholder an unanswered gap shows is the data after "CLZ".
bool IsClozeField(const QString &fieldData);
int ClozeGapNumber(const QString &fieldData);
QString ClozePlaceholder(const QString &fieldData);
// A gap text of the form "__...__" is a placeholder, not an answer.
bool IsGapPlaceholder(const QString &text);

// Where a marker of the given size goes when the picture is clicked at (x, y): its top-left
// corner, so that its centre lies on the click.
QPoint PlacedMarkerOrigin(double x, double y, double markerWidth, double markerHeight);
// Whether a click at (x, y) lies on a picture of the given inner size (its edges included).
bool InsidePicture(double x, double y, double innerWidth, double innerHeight);
// The new top-left corner of a marker dragged by a move to (x, y), relative to the marker: the
// centre follows the pointer and never leaves the picture.
QPoint DraggedMarkerOrigin(double left, double top, double x, double y, double markerWidth,
                           double markerHeight, double pictureWidth, double pictureHeight);
// The pointer at (x, y) twips on the picture as whole pixels, each axis by its own ratio.
QPoint PointerPixels(double x, double y, double twipsPerPixelX, double twipsPerPixelY);
// "px x py", digits without grouping.
QString PointerCoordinatesText(QPoint pixels);
