/*
 * Lays out the question window in twips, from the text band at the top to the answer area below
 * it. LayoutUpperBand fixes the text rectangle first; FitQuestionPicture and AnswerAreaRect take
 * such a rectangle and derive the picture's scroller and the space for answers from it. The rest
 * arranges one kind of answer content each: rows with marks, thumbnails, a typed box, an image
 * viewport and the scroll bar. The last functions read marker and icon specifications. Nothing is
 * kept between calls, so changed sizes need the dependent rectangles computed again.
 */
#include "QuestionLayout.h"

#include "Platform/Units.h"
#include "core/MediaPaths.h"
#include "engine/TextNumber.h"

#include <QFileInfo>

namespace {

int whole(double value)
{
    return int(roundHalfEven(value));
}

// Half a difference of sizes, the remainder dropped (toward zero).
int halved(double difference)
{
    // The integer division drops toward zero on both sides: 5 gives 2 and -5 gives -2.
    return whole(difference) / 2;
}

bool namesFile(const MediaObject &object)
{
    return !object.FileName.isEmpty();
}

} // namespace

QSize PictureTwips(QSize pixels, double twipsPerPixelX, double twipsPerPixelY)
{
    return QSize(whole(pixels.width() * twipsPerPixelX), whole(pixels.height() * twipsPerPixelY));
}

UpperBand LayoutUpperBand(const QuestionRecord &question, const UpperBandInput &input)
{
    UpperBand band;
    const ObjectPromptSettings &prompt = question.ObjectPrompt;
    for (const MediaObject &object : question.Objects) {
        // Objects of every kind count here, whereas the icon and picture chosen further down must
        // be of kind 0.
        if (namesFile(object) && object.Placement == 5)
            ++band.autoObjectCount;
    }
    // Either setting clears the count, which also takes the object strip's height out of the top
    // computed below.
    if (prompt.SuppressObjects != 0 || prompt.NoHeaderObjects != 0)
        band.autoObjectCount = 0;
    band.storedTextHeight = question.TextHeight == 0 ? 1245 : question.TextHeight;

    for (int i = question.Objects.lower(); i <= question.Objects.upper(); ++i) {
        const MediaObject &object = question.Objects[i];
        if (!namesFile(object) || object.ObjectKind != 0)
            continue;
        // The index starts below 0 and is set once, so with several candidates the first in order
        // wins.
        if (object.Placement == 5 && band.iconObject < 0)
            band.iconObject = i;
        if (object.Placement == 6 && band.pictureObject < 0)
            band.pictureObject = i;
    }

    const bool cloze = question.QuestionType == QuestionType::Cloze;
    // The icon is a square as high as the text but at most 2500: a text height of 1245 gives side
    // 1245, one of 4000 gives 2500.
    band.iconSide = qMin(cloze ? 2500 : band.storedTextHeight, 2500);
    band.iconVisible = band.iconObject >= 0 && prompt.ShowObjectIcon != 0;
    band.pictureVisible = band.pictureObject >= 0;
    // Picture and text share textRect, so only one of them is visible; the rectangle is computed
    // either way because the areas around it depend on it.
    band.textVisible = !band.pictureVisible;

    const int textHeight = cloze ? 2500 : band.storedTextHeight;
    int top = 90;
    // Each strip present pushes the text down by its height and a gap of 30: with a section strip
    // of 300 and no object strip, top is 90 + 300 + 30 = 420.
    if (question.SectionIndex > 0)
        top += input.sectionStripHeight + 30;
    if (band.autoObjectCount > 0)
        top += input.objectStripHeight + 30;
    int width = input.innerWidth - 240;
    if (band.iconVisible)
        width -= band.iconSide + 120;
    // A narrow window with an icon could leave nothing or less for the text; 250 is the least it
    // gets.
    width = qMax(width, 250);
    band.textRect = QRect(120, top, width, textHeight);
    if (band.textVisible)
        band.bevels.append(band.textRect);
    if (band.iconVisible) {
        band.iconRect = QRect(band.textRect.left() + band.textRect.width() + 60, top - 30,
                              band.iconSide + 60, band.iconSide + 60);
    }
    return band;
}

QRect FitQuestionPicture(const QRect &textRect, std::optional<QSize> pictureTwips)
{
    QRect scroller = textRect;
    if (!pictureTwips)
        return scroller;
    // A smaller picture pulls the scroller in around it, with 60 to spare, and recentres it: text
    // 5000 wide and picture 2000 give width 2060, moved right by 1470. Each axis is handled on its
    // own.
    if (scroller.width() > pictureTwips->width()) {
        scroller.setWidth(pictureTwips->width() + 60);
        scroller.moveLeft(textRect.left() + halved(textRect.width() - scroller.width()));
    }
    if (scroller.height() > pictureTwips->height()) {
        scroller.setHeight(pictureTwips->height() + 60);
        scroller.moveTop(textRect.top() + halved(textRect.height() - scroller.height()));
    }
    return scroller;
}

IconPicture FitObjectIcon(const QRect &iconBox, std::optional<QSize> pictureTwips)
{
    if (!pictureTwips)
        return {iconBox, false};
    // One side too large is enough to use the whole box with the flag set; otherwise the picture
    // keeps its size at the box's top-left corner.
    if (pictureTwips->height() > iconBox.height() || pictureTwips->width() > iconBox.width())
        return {iconBox, true};
    return {QRect(iconBox.topLeft(), *pictureTwips), false};
}

QRect AnswerAreaRect(const QRect &textRect, int scaleWidth, int scaleHeight)
{
    // Written as top plus height, because QRect's bottom() is one less than that sum.
    const int top = textRect.top() + textRect.height() + 190;
    return QRect(120, top, scaleWidth - 240, scaleHeight - top - 120);
}

ListRows LayoutListRows(const ListRowsInput &input)
{
    ListRows rows;
    // Guards the divisions by columns below.
    const int columns = qMax(1, input.columns);
    // The width of a row's marks: the marks and a gap of 120 between two of them.
    const auto marksWidth = [](const QList<QSize> &marks) {
        int width = 0;
        for (int m = 0; m < marks.size(); ++m)
            width += marks.at(m).width() + (m > 0 ? 120 : 0);
        return width;
    };
    // The first row's marks stand for all rows here, so rows with wider marks take more than the
    // width reserved.
    const int reference = input.marks.isEmpty() ? 0 : marksWidth(input.marks.first());
    // Each column needs its marks, 120 up to the text and 120 to the next column, the last gap not
    // being needed. One mark of 255, two columns and a bar of 255 reserve 990 - 120 + 255 + 120 =
    // 1245; an area of 9245 then leaves 4000 for each text.
    const int reserved = (reference + 240) * columns - 120 + input.scrollBarWidth + 120;
    rows.textWidth = (input.areaWidth - reserved) / columns;
    // Texts of 480 or less, negative widths included, become 720, even if the rows then run wider
    // than the area.
    if (rows.textWidth <= 480)
        rows.textWidth = 720;

    int bottom = 0;
    for (int i = 0; i < input.marks.size(); ++i) {
        const QList<QSize> &marks = input.marks.at(i);
        // Rows fill from left to right: with two columns, item 3 stands in column 1 of row 1.
        const int column = i % columns;
        const int row = i / columns;
        const int y = row * (input.rowHeight + 150) + 30;
        const int x = column * (marksWidth(marks) + 240 + rows.textWidth);
        QList<QRect> placed;
        int left = x;
        for (const QSize &mark : marks) {
            placed.append(QRect(QPoint(left, y + (input.rowHeight - mark.height()) / 2), mark));
            left += mark.width() + 120;
        }
        // A row without marks starts its text at the column's left edge.
        const int textLeft
            = placed.isEmpty() ? x : placed.last().left() + placed.last().width() + 120;
        const QRect text(textLeft, y, rows.textWidth, input.rowHeight);
        rows.marks.append(placed);
        rows.texts.append(text);
        bottom = text.top() + text.height();
    }
    // The last item is in the lowest row, so its bottom closes the panel; without items the height
    // is 30.
    rows.panelHeight = bottom + 30;
    return rows;
}

Thumbnail FitThumbnail(const QRect &answerText, QSize pictureTwips)
{
    // The thumbnail starts 30 above and left of the text and is then cut on each axis separately,
    // so its proportions can change.
    Thumbnail thumbnail {QRect(answerText.topLeft() - QPoint(30, 30), pictureTwips), false};
    if (answerText.height() < thumbnail.rect.height()) {
        thumbnail.rect.setHeight(answerText.height());
        thumbnail.stretched = true;
    }
    if (answerText.width() < thumbnail.rect.width()) {
        thumbnail.rect.setWidth(answerText.width());
        thumbnail.stretched = true;
    }
    return thumbnail;
}

std::optional<int> ThumbnailTarget(int placement, int answerCount, const QList<int> &answerOrder)
{
    // Placement 7 means the first answer, 8 the second, and so on.
    const int answer = placement - 7;
    if (answer < 0 || answer >= answerCount)
        return std::nullopt;
    if (answerOrder.isEmpty())
        return answer;
    if (answer >= answerOrder.size())
        return std::nullopt;
    // The order list holds numbers from 1: with 3, 1, 2, placement 7 reads the 3 and gives index
    // 2. Entries outside the answers give no target.
    const int shown = answerOrder.at(answer) - 1;
    if (shown < 0 || shown >= answerCount)
        return std::nullopt;
    return shown;
}

TypedBox LayoutTypedBox(QSize panel, int answerLines)
{
    TypedBox box;
    // In 32 bits: a line count of any size gives its height.
    int height = answerLines < 8 ? 1867 : answerLines * 250;
    // A box too high for the panel is cut to leave 30 above and below, and the scroll bar makes
    // the remaining lines reachable.
    if (height > panel.height() - 60) {
        height = panel.height() - 60;
        box.verticalScrollBar = true;
    }
    box.rect = QRect(30, 30, panel.width() - 60, height);
    return box;
}

QRect ImageViewportRect(QSize areaInner, QSize pictureTwips, int scrollBarWidth)
{
    // The rooms are crossed: a picture too wide needs a horizontal bar, which takes height, and
    // one too high needs a vertical bar, which takes width.
    const int roomBelow = areaInner.width() - 90 < pictureTwips.width() ? scrollBarWidth : 0;
    const int roomRight = areaInner.height() - 90 < pictureTwips.height() ? scrollBarWidth : 0;
    QRect viewport(0, 0, pictureTwips.width() + roomRight, pictureTwips.height() + roomBelow);
    viewport.moveLeft(halved(areaInner.width() - viewport.width()));
    viewport.moveTop(halved(areaInner.height() - viewport.height()));
    // Centred first, then cut where needed: in an area of 6000 x 4000 with a bar of 255, a picture
    // of 8000 x 2000 gets a viewport of 8000 x 2255 at top 872, then width 5910 at left 60.
    if (areaInner.width() - 90 < viewport.width()) {
        viewport.setWidth(areaInner.width() - 90);
        viewport.moveLeft(60);
    }
    if (areaInner.height() - 90 < viewport.height()) {
        viewport.setHeight(areaInner.height() - 90);
        viewport.moveTop(60);
    }
    return viewport;
}

AnswerScrollBar LayoutAnswerScrollBar(int scaleWidth, const QRect &answerArea, int contentBottom,
                                      int scrollBarWidth)
{
    AnswerScrollBar bar;
    if (answerArea.height() >= contentBottom)
        return bar;
    bar.visible = true;
    // Content of 5000 in an area of 3000 gives a maximum of 2030, the 30 leaving a little space
    // under the last row, with steps of 507 and 253.
    bar.maximum = contentBottom - answerArea.height() + 30;
    bar.largeChange = bar.maximum / 4;
    bar.smallChange = bar.maximum / 8;
    bar.rect = QRect(scaleWidth - 120 - scrollBarWidth, answerArea.top(), scrollBarWidth,
                     answerArea.height());
    return bar;
}

MarkerSpec ParseMarkerSpec(const QString &text)
{
    MarkerSpec spec;
    // Length alone decides: three characters or more are a file name, anything shorter is read as
    // the number of a built-in marker, and numbers out of range fall back to 0.
    if (text.size() > 2) {
        spec.file = text;
        return spec;
    }
    const int number = textWholeNumber(text);
    spec.builtIn = number >= 0 && number < MarkerIconCount ? number : 0;
    return spec;
}

QString MarkerPicturePath(const QString &authorPath, const QString &questionnaireFile)
{
    const QString working = WorkingFolderPath(authorPath);
    if (working.isEmpty())
        return {};
    // The working folder wins when the file exists there; the path beside the questionnaire is
    // returned without a check, so the caller may still fail to load it.
    if (QFileInfo::exists(working))
        return working;
    return BesideQuestionnairePath(authorPath, questionnaireFile);
}

int IconSetNumber(const QString &iconSpec, int setCount)
{
    // A longer text is no set number and gives set 0, as do numbers outside 0 to setCount - 1.
    if (iconSpec.size() > 2)
        return 0;
    const int number = textWholeNumber(iconSpec);
    return number >= 0 && number < setCount ? number : 0;
}
