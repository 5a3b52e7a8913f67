#pragma once

#include "core/QuestionRecord.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The geometry of a shown question in twips, without the window: the question window loads the
// pictures, hands their sizes in and applies the rectangles. Sizes computed from fractional
// values are rounded to whole twips, halves to even; centring halves a difference with the
// remainder dropped.

// A picture's size in twips from its size in pixels.
QSize PictureTwips(QSize pixels, double twipsPerPixelX, double twipsPerPixelY);

// The upper band: the question text box, the object icon and the question picture.
struct UpperBandInput
{
    int innerWidth = 0; // the window's inner width
    int sectionStripHeight = 420;
    int objectStripHeight = 420;
};

struct UpperBand
{
    int autoObjectCount = 0; // objects opened with the question, 0 when the strip is off
    int iconObject = -1; // index in Objects of the icon's picture, -1 none
    int pictureObject = -1; // index in Objects of the question picture, -1 none
    int storedTextHeight = 0; // the record's TextHeight after the layout (0 becomes 1245)
    int iconSide = 0;
    QRect textRect; // placed also when the picture hides it
    bool textVisible = true;
    bool iconVisible = false;
    QRect iconRect;
    bool pictureVisible = false;
    QList<QRect> bevels; // frames drawn on the window, in drawing order
};

UpperBand LayoutUpperBand(const QuestionRecord &question, const UpperBandInput &input);

// The question picture's scroller on the text rectangle: a picture smaller than the rectangle
// in a direction gets a scroller 60 larger than itself there, centred on the rectangle. A
// picture that failed to load (no size) keeps the whole rectangle.
QRect FitQuestionPicture(const QRect &textRect, std::optional<QSize> pictureTwips);

// The object icon: a picture larger than the box in either direction is stretched into it;
// one that fits takes its own size at the box's corner.
struct IconPicture
{
    QRect rect;
    bool stretched = false;
};
IconPicture FitObjectIcon(const QRect &iconBox, std::optional<QSize> pictureTwips);

// The answer area below the text box, in the window's inner size.
QRect AnswerAreaRect(const QRect &textRect, int scaleWidth, int scaleHeight);

// Rows of the list types (choice, true/false, matching). Every answer has one or two mark
// controls (true/false: the true box, then the false box) whose sizes are given.
struct ListRowsInput
{
    int areaWidth = 0;
    int columns = 1; // ColumnsMinusOne + 1
    int rowHeight = 0;
    int scrollBarWidth = 0;
    QList<QList<QSize>> marks; // per answer, left to right; element 0 is the reference
};

struct ListRows
{
    int textWidth = 0;
    QList<QList<QRect>> marks; // per answer
    QList<QRect> texts; // per answer
    int panelHeight = 0; // bottom of the last text + 30
};

ListRows LayoutListRows(const ListRowsInput &input);

// A thumbnail standing in place of an answer text: at the text's corner less 30; each
// direction larger than the text is cut to the text's and the picture then stretched.
struct Thumbnail
{
    QRect rect;
    bool stretched = false;
};
Thumbnail FitThumbnail(const QRect &answerText, QSize pictureTwips);

// Which answer text (display position, from 0) a thumbnail stands on: its Placement - 7 names
// the author's answer, which follows the shuffled order when the answers are shuffled
// (answerOrder holds, per author's answer from 0, its display position from 1). Empty when that
// answer does not exist.
std::optional<int> ThumbnailTarget(int placement, int answerCount, const QList<int> &answerOrder);

// The typed-answer box of an open question on a panel of the given size.
struct TypedBox
{
    QRect rect;
    bool verticalScrollBar = false;
};
TypedBox LayoutTypedBox(QSize panel, int answerLines);

// The viewport of an image question's picture centred in an answer area of the given inner
// size; a picture wider or taller than the area less 90 makes room for a scroll bar and is
// clamped to the area at 60.
QRect ImageViewportRect(QSize areaInner, QSize pictureTwips, int scrollBarWidth);

// The answer area's scroll bar: shown when the content's bottom lies strictly below the area.
struct AnswerScrollBar
{
    bool visible = false;
    QRect rect;
    int maximum = 0;
    int largeChange = 0;
    int smallChange = 0;
};
AnswerScrollBar LayoutAnswerScrollBar(int scaleWidth, const QRect &answerArea, int contentBottom,
                                      int scrollBarWidth);

// The built-in marker icons and the marker files of image questions: a text of at most two
// characters is a built-in icon by the number it begins with (0 without one, 0 outside 0-22);
// a longer text names a picture file.
inline constexpr int MarkerIconCount = 23;
inline constexpr int MarkerIconWithoutPicture = 22;
struct MarkerSpec
{
    int builtIn = 0;
    QString file; // not empty: the author's path of a picture file
};
MarkerSpec ParseMarkerSpec(const QString &text);

// Where a marker file is found: by its title in the working folder, else beside the
// questionnaire; never at the author's path. Empty when the path names no file.
QString MarkerPicturePath(const QString &authorPath, const QString &questionnaireFile);

// The icon set a question's icon code picks: a number of at most two characters that
// names an existing set, else set 0.
int IconSetNumber(const QString &iconSpec, int setCount);
