// The markers of an image question under the mouse: placed by a click on the picture, dragged,
// removed by another button or a double-click; and the pointer's pixel and area name shown.

#include "QuestionFrm.h"

#include "Platform/Units.h"
#include "core/DrawingHelpers.h"
#include "core/Questionnaire.h"
#include "engine/HotspotAreas.h"
#include "engine/RunState.h"
#include "engine/services/StatusTools.h"
#include "question/AnswerInput.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

const QString TimeTool = QStringLiteral("Time");

const QuestionRecord *imageQuestion()
{
    const Questionnaire &qn = AppQuestionnaire().data();
    const int q = AppRunState().questionAt(AppRunState().CurrentPosition);
    return qn.Questions.contains(q) && qn.Questions[q].QuestionType == QuestionType::ImageAreas
        ? &qn.Questions[q]
        : nullptr;
}

// A mouse position in pixels of a control as twips from its top-left corner.
QPointF eventTwips(const QMouseEvent *event)
{
    const QPointF at = event->position();
    return QPointF(at.x() * twipsPerPixel(), at.y() * twipsPerPixelY());
}

QSizeF sizeTwips(const QWidget *control)
{
    return QSizeF(control->width() * twipsPerPixel(), control->height() * twipsPerPixelY());
}

} // namespace

bool QuestionFrm::markerEvent(QObject *watched, QEvent *event)
{
    if (!Picture5)
        return false;
    if (watched == Picture5) {
        // Markers are created on the picture with each image question (still being constructed
        // here, so not yet labels).
        if (event->type() == QEvent::ChildAdded) {
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // The release places the marker. A press begins a new click, so the release that
            // ended a double-click has come by now: Qt drops it when the double-click hid the
            // marker that held the mouse, and it must not swallow this click instead.
            MarkerDoubleClicked = false;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            pictureReleased(static_cast<QMouseEvent *>(event));
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            pointerOverPicture(eventTwips(static_cast<QMouseEvent *>(event)));
            return false;
        }
        return false;
    }
    auto *marker = qobject_cast<QLabel *>(watched);
    const int index = marker ? int(Image3.indexOf(marker)) : -1;
    if (index < 0)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            // The arrow while dragging; the question's own pointer comes back on release.
            m_pictureCursor = Picture5->cursor();
            m_draggingMarker = true;
            Picture5->setCursor(Qt::ArrowCursor);
        } else {
            marker->hide(); // a right or middle press removes the marker
        }
        return true;
    case QEvent::MouseMove:
        if (mouse->buttons() & Qt::LeftButton) {
            const MarkerPosition now = markerPositions().value(index);
            const QPointF at = eventTwips(mouse);
            const QSizeF picture = sizeTwips(Picture5);
            const QPoint origin
                = DraggedMarkerOrigin(now.Left, now.Top, at.x(), at.y(), now.Width, now.Height,
                                      picture.width(), picture.height());
            placeMarker(index, origin.x(), origin.y(), true);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_draggingMarker) {
            m_draggingMarker = false;
            Picture5->setCursor(m_pictureCursor);
        }
        // The release that ends a double-click may reach the marker it removed rather than the
        // picture: it places nothing either way.
        if (marker->isHidden())
            MarkerDoubleClicked = false;
        return true;
    case QEvent::MouseButtonDblClick:
        marker->hide();
        MarkerDoubleClicked = true;
        return true;
    default:
        return false;
    }
}

void QuestionFrm::pictureReleased(const QMouseEvent *event)
{
    if (MarkerDoubleClicked) {
        MarkerDoubleClicked = false;
        return;
    }
    if (event->button() != Qt::LeftButton || !imageQuestion())
        return;
    const QPointF at = eventTwips(event);
    const QSizeF inner = sizeTwips(Picture5);
    if (!InsidePicture(at.x(), at.y(), inner.width(), inner.height()))
        return;
    const QList<MarkerPosition> markers = markerPositions();
    if (markers.isEmpty())
        return;
    // The first hidden marker, else the last one, which moves.
    int index = int(markers.size()) - 1;
    for (int k = 0; k < markers.size(); ++k) {
        if (!markers.at(k).Visible) {
            index = k;
            break;
        }
    }
    const QPoint origin
        = PlacedMarkerOrigin(at.x(), at.y(), markers.at(index).Width, markers.at(index).Height);
    placeMarker(index, origin.x(), origin.y(), true);
}

void QuestionFrm::pointerOverPicture(QPointF at)
{
    const QuestionRecord *question = imageQuestion();
    if (!question)
        return;
    const QPoint pixels = PointerPixels(at.x(), at.y(), twipsPerPixel(), twipsPerPixelY());
    StatusTools *tools = AppEngineServices().statusTools;
    if (question->ShowCoordinates && tools) {
        if (tools->toolDisplayKind(TimeTool) != 0)
            tools->setToolDisplayKind(TimeTool, 0);
        const QString text = PointerCoordinatesText(pixels);
        if (text != tools->toolCaption(TimeTool)) {
            tools->setToolCaption(TimeTool, text);
            tools->recalcLayout();
        }
    }
    if (question->ShowAreaNames) {
        const QList<HotspotRegion> &areas = HotspotRegions();
        const int area = FirstRegionAt(areas, pixels.x(), pixels.y());
        const QString name = area >= 0 ? areas.at(area).AreaName : QString();
        if (name != Picture5->toolTip())
            Picture5->setToolTip(name);
    }
}
