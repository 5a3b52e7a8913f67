#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The sizing and layout rules of the object windows (picture, sound, video, document, OLE), in
// twips. A window's outer size is its client size plus a nominal frame of 120 across and 360
// down, whatever the window manager draws, so every rule works on the stored twips alone.

inline constexpr int ObjectFrameWidth = 120;
inline constexpr int ObjectFrameHeight = 360;
// The content box below the toolbar and its groove, and what the frame, the bar and the margins
// take of the outer size around it.
inline constexpr int ObjectContentLeft = 120;
inline constexpr int ObjectContentTop = 540;
inline constexpr int ObjectContentAllowanceX = 360;
inline constexpr int ObjectContentAllowanceY = 1020;

enum class ObjectWindowClass { Picture, Sound, Video, Document, Ole };

// The smallest outer size a shown window of the class keeps.
QSize ObjectWindowMinimum(ObjectWindowClass windowClass);

// Field `field` (from 1) of a Properties text: the fields are separated by Tab characters and
// read by their leading numeric value; a missing or empty field is 0.
double PropertyField(const QString &properties, int field);
// The text of field `field` (from 1), empty when missing.
QString PropertyText(const QString &properties, int field);

// Where a window of this outer size stands centred on the screen: half the difference, the
// remainder dropped, and never above or left of the screen's corner, so an oversized window
// keeps its title bar on the screen.
QPoint CenteredPosition(QSize screen, QSize window);

// The content box of the document and OLE windows: (120, 540) and the outer size less the
// allowances.
QRect ObjectContentRect(QSize window);

// The zoom the Zoom tool goes to from `current`: 100, 150, 200, 50, 100...
int NextZoom(int current);
// The zoom of a tool of the zoom band, 100 to 103: 50, 100, 150 and 200 percent.
int ZoomOfTool(int toolId);
// Whether the zoom tool `toolId` (100 to 103) is the one of `zoom`.
bool ZoomToolChecked(int toolId, int zoom);

// Picture window.
inline constexpr int RenderedPictureWidth = 500;
// The height at which a picture of width x height pixels is drawn 500 pixels wide (its aspect
// kept, halves to even); none when either side is 0.
std::optional<int> RenderedPictureHeight(int width, int height);
// The source rectangle of a cut-out of left, top, width and height in picture pixels; none
// when the width or the height is not above 0.
std::optional<QRect> PictureCutOut(double left, double top, double width, double height);
// The outer size for a picture of this many pixels, at least 1700 each way.
QSize PictureWindowSize(QSize picturePixels, double twipsPerPixelX, double twipsPerPixelY);

struct PictureBoxLayout
{
    QRect box; // twips, in the client area
    bool scrollable = false; // the box had to be cut to the window: the picture can be dragged
};
// The picture box at `zoom` percent in a client area of scaleWidth x scaleHeight twips: a box
// that fits is centred (vertically in the part below 420 twips), one that does not is cut to the
// client area less a 120-twip margin right and below and stands at its top-left place.
PictureBoxLayout LayoutPictureBox(int zoom, QSize picturePixels, int scaleWidth, int scaleHeight,
                                  double twipsPerPixelX, double twipsPerPixelY);

// One axis of a drag: the new view offset from the press point, the pointer now and the offset
// now, kept between 0 and picture less visible extent; none when the picture is smaller than the
// view on that axis (the offset stays).
std::optional<int> DraggedOffset(double press, double now, int offset, int pictureExtent,
                                 int visibleExtent);

// OLE window: the container's two presentation values for a Properties text.
struct OlePresentation
{
    int setting = 0;
    bool on = false;
};
OlePresentation OlePresentationFor(const QString &properties);
// The outer size around an OLE container of this size.
QSize OleWindowSize(QSize container);

// Sound window: the track of an audio CD object, the number after the name's last blank (the
// whole name without one), taken to the nearest whole number and held in 32 bits: 0 when there
// is no number, a number beyond the range held at its end rather than wrapped.
qint32 CdTrackNumber(const QString &fileName);
// Video window: the outer size around a player of this size (twips) placed at playerTop.
QSize VideoWindowSize(QSize player, int playerTop);
