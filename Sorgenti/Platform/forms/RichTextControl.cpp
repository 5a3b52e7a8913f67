/*
 * Shows a RichTextDocument in a scrolling viewport and turns mouse and keyboard input into cursor
 * moves, edits and signals. The document owns the text and the cursor; this class keeps the zoom,
 * the scroll bars, the caret's blinking and the field highlighted for the keyboard. Drawing and
 * hit testing share scale() and the scroll values, so the two must change together. Changes to
 * text, width or zoom go through relayout(), which sets the wrapping width and the scroll ranges.
 * Typed and pasted characters are offered to KeyPress before they reach typeCharacter().
 */
#include "RichTextControl.h"

#include "Platform/RichTextFormat.h"
#include "Platform/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// The codes KeyPress carries for keys without a printable character, equal to the ASCII control
// codes.
constexpr int CodeBackspace = 8;
constexpr int CodeTab = 9;
constexpr int CodeEnter = 13;
constexpr int CodeEscape = 27;

} // namespace

RichTextControl::RichTextControl(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_document(new RichTextDocument(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // With input methods off, text arrives as key events, which keyPressEvent() can pass through
    // KeyPress.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    SetScrollBars(NoScrollBars);
    connect(m_document, &RichTextDocument::Changed, this, [this] {
        relayout();
        viewport()->update();
    });
    connect(m_document, &RichTextDocument::SelectionChanged, this, [this] {
        ensureCaretVisible();
        viewport()->update();
    });
    connect(m_document, &RichTextDocument::Error, this, &RichTextControl::Error);
    // The layout can also change size by itself. relayout() may set off this signal again, and its
    // width comparison ends the loop.
    connect(m_document->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { relayout(); });
    relayout();
}

QString RichTextControl::plainText() const
{
    return m_document ? m_document->Text() : QString();
}

void RichTextControl::SetScrollBars(int setting)
{
    m_scrollBars = setting;
    setVerticalScrollBarPolicy((setting & Vertical) ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((setting & Horizontal) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
    relayout();
}

void RichTextControl::SetZoom(int percent)
{
    // The lower bound also keeps the zoom from reaching zero, as it is a divisor in LayoutHeight()
    // and, through scale(), elsewhere.
    m_zoom = std::clamp(percent, 10, 400);
    relayout();
    viewport()->update();
}

void RichTextControl::SetEditable(bool editable)
{
    m_editable = editable;
    // Starts or stops the blinking at once, since a read-only control shows no caret.
    restartBlink();
    viewport()->update();
}

void RichTextControl::SetSelStart(int position)
{
    m_document->SetSelStart(position);
}

int RichTextControl::LayoutHeight() const
{
    // Without a page width the text wraps at the viewport, converted to twips at 100% zoom: 400
    // pixels at 15 twips each and 200% zoom give 3000.
    const int width = m_document->PageWidth() > 0
        ? m_document->PageWidth()
        : int(std::lround(viewport()->width() * twipsPerPixel() * 100.0 / m_zoom));
    return m_document->LayoutHeight(width);
}

void RichTextControl::SetMouseCapture(bool on)
{
    // The viewport takes the events: the scroll area itself passes mouse events on unhandled.
    if (on)
        viewport()->grabMouse();
    else
        viewport()->releaseMouse();
}

void RichTextControl::SetKeyboardFields(bool on)
{
    m_keyboardFields = on;
    // The private setter is needed here, because the public one ignores calls once the mode is
    // off.
    if (!on)
        setKeyboardField(0);
}

void RichTextControl::SetKeyboardField(int field)
{
    if (m_keyboardFields)
        setKeyboardField(field);
}

// Field numbers count from 1 and 0 stands for none; a number out of range is treated as 0.
void RichTextControl::setKeyboardField(int field)
{
    if (field < 0 || field > m_document->FieldCount())
        field = 0;
    if (field == m_keyField)
        return;
    m_keyField = field;
    if (field > 0)
        ensurePositionVisible(m_document->fieldSpan(field).start);
    viewport()->update();
}

// With three fields, Tab goes 1, 2, 3 and then leaves the control; Shift+Tab goes back the same
// way and leaves from the first. Returning true keeps the focus here.
bool RichTextControl::focusNextPrevChild(bool next)
{
    if (m_keyboardFields && hasFocus()) {
        // Without a current field, going back must not give -1; 0 fails the range test below and
        // lets the focus go.
        const int field = m_keyField == 0 && !next ? 0 : m_keyField + (next ? 1 : -1);
        if (field >= 1 && field <= m_document->FieldCount()) {
            setKeyboardField(field);
            return true;
        }
        setKeyboardField(0);
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Pixels per layout unit. Multiplying takes document coordinates to the screen, and dividing takes
// them back.
double RichTextControl::scale() const
{
    return m_zoom / 100.0 * RichTextFormat::TwipsPerUnit / twipsPerPixel();
}

void RichTextControl::relayout()
{
    QTextDocument *doc = m_document->document();
    const double s = scale();
    // A fixed page width is kept whatever the size of the window; otherwise lines wrap at the
    // viewport, so a larger zoom fits fewer units in a line. The minimum of 1 covers a viewport
    // with no width yet.
    const double width = m_document->PageWidth() > 0
        ? m_document->PageWidth() / RichTextFormat::TwipsPerUnit
        : std::max(1.0, viewport()->width() / s);
    // Setting the width lays the whole text out again, so it is skipped when nothing changed.
    if (!qFuzzyCompare(doc->textWidth(), width))
        doc->setTextWidth(width);
    const QSizeF size = doc->size() * s;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    // The range is what does not fit: a text 1000.2 pixels high in a viewport of 400 gives 1001 -
    // 400 = 601. A text that fits gives 0.
    verticalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(size.height())) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(size.width())) - viewport()->width()));
}

void RichTextControl::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // A negative value means that the document sets no background.
    const QColor back = m_document->BackColor() >= 0
        ? RichTextDocument::colorFromValue(m_document->BackColor())
        : palette().color(QPalette::Base);
    painter.fillRect(viewport()->rect(), back);
    const double s = scale();
    // Scroll values are in pixels, so the move comes before the scaling; the other way round they
    // would be multiplied by the zoom.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(s, s);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Text without a colour of its own stays black even under a dark desktop palette.
    context.palette.setColor(QPalette::Text, Qt::black);
    // The clip is in document units, hence the division.
    context.clip = QRectF(horizontalScrollBar()->value() / s, verticalScrollBar()->value() / s,
                          viewport()->width() / s, viewport()->height() / s);
    const QTextCursor &cursor = m_document->textCursor();
    // If this is not set, the layout draws no caret.
    if (m_editable && hasFocus() && m_caretOn)
        context.cursorPosition = cursor.position();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(palette().color(QPalette::Highlight));
        selection.format.setForeground(palette().color(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    const RichTextDocument::Span field = m_document->fieldSpan(m_keyField);
    // A missing or empty span draws nothing. The focus test hides the highlight while m_keyField
    // is kept for the return from another window.
    if (hasFocus() && field.start >= 0 && field.end > field.start) {
        QAbstractTextDocumentLayout::Selection selection;
        // A cursor of its own, so that marking the field does not disturb the user's selection.
        selection.cursor = QTextCursor(m_document->document());
        selection.cursor.setPosition(field.start);
        selection.cursor.setPosition(field.end, QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().color(QPalette::Highlight));
        selection.format.setForeground(palette().color(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    m_document->document()->documentLayout()->draw(&painter, context);
}

void RichTextControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// paintEvent() reads the bars itself, so repainting is all a scroll needs.
void RichTextControl::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Undoes the painter's transformation: at scale 2 and scrolled down by 100, the pixel row 50 is
// document row 75.
QPointF RichTextControl::toDocument(const QPoint &pos) const
{
    const double s = scale();
    return QPointF((pos.x() + horizontalScrollBar()->value()) / s,
                   (pos.y() + verticalScrollBar()->value()) / s);
}

// An exact hit gives -1 away from the text; a fuzzy one gives the nearest position, which suits
// placing the caret.
int RichTextControl::hitPosition(const QPoint &pos, bool exact) const
{
    return m_document->document()->documentLayout()->hitTest(toDocument(pos),
                                                             exact ? Qt::ExactHit : Qt::FuzzyHit);
}

QPoint RichTextControl::viewportPos(const QMouseEvent *event) const
{
    // Going through global coordinates gives the same result whether the event was addressed to
    // the viewport or to the control.
    return viewport()->mapFromGlobal(event->globalPosition().toPoint());
}

int RichTextControl::twipsX(int viewportX) const
{
    return pixelsToTwips(viewport()->mapTo(this, QPoint(viewportX, 0)).x());
}

int RichTextControl::twipsY(int viewportY) const
{
    return pixelsToTwips(viewport()->mapTo(this, QPoint(0, viewportY)).y());
}

void RichTextControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = viewportPos(event);
    setKeyboardField(0); // the mouse takes over from the keyboard
    if (event->button() == Qt::LeftButton) {
        const int at = hitPosition(pos, false);
        if (at >= 0) {
            QTextCursor &cursor = m_document->textCursor();
            // Shift keeps the anchor and so extends the selection. The cursor is moved directly,
            // which is why the repaint is requested below.
            cursor.setPosition(at,
                               (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor
                                                                        : QTextCursor::MoveAnchor);
        }
        m_dragging = true;
        m_moved = false;
        restartBlink();
        viewport()->update();
    }
    event->accept();
}

void RichTextControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = viewportPos(event);
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const int at = hitPosition(pos, false);
        // Only a change of position counts as a drag, so a slight tremble within one character
        // still ends as a click.
        if (at >= 0 && at != m_document->textCursor().position()) {
            m_document->textCursor().setPosition(at, QTextCursor::KeepAnchor);
            m_moved = true;
            ensureCaretVisible();
            viewport()->update();
        }
    }
    // Sent for moves without a button too, as tracking is switched on.
    emit MouseMove(event->buttons(), event->modifiers(), twipsX(pos.x()), twipsY(pos.y()));
    event->accept();
}

void RichTextControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = viewportPos(event);
    // Read before the reset, because the test after Click needs it.
    const bool wasDrag = m_moved;
    m_dragging = false;
    m_moved = false;
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Letting go outside the viewport abandons the click.
    if (!viewport()->rect().contains(pos))
        return;
    // Click is sent after a drag as well; FieldClicked is not, so selecting text across a field
    // does not activate it.
    emit Click();
    if (wasDrag)
        return;
    const int at = hitPosition(pos, true);
    if (at < 0)
        return;
    // The character under the pointer is on one side of the position hit.
    int field = m_document->FieldAtPosition(at);
    // A click on the right half of a field's last character, at 9, hits position 10, already past
    // the field, so 9 is tried as well. The block test keeps this from reaching into the previous
    // paragraph.
    if (field == 0 && at > 0) {
        const QTextBlock block = m_document->document()->findBlock(at);
        if (block.isValid() && at > block.position())
            field = m_document->FieldAtPosition(at - 1);
    }
    if (field > 0)
        emit FieldClicked(field);
}

void RichTextControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // m_dragging is left alone, so moving on with the button down does not stretch the selected
    // word.
    if (event->button() == Qt::LeftButton) {
        QTextCursor &cursor = m_document->textCursor();
        const int at = hitPosition(viewportPos(event), false);
        if (at >= 0) {
            cursor.setPosition(at);
            cursor.select(QTextCursor::WordUnderCursor);
            viewport()->update();
        }
    }
    event->accept();
}

// Inserting replaces a selection. Control codes other than the three handled here do nothing.
void RichTextControl::typeCharacter(int code)
{
    QTextCursor &cursor = m_document->textCursor();
    if (code == CodeBackspace) {
        // Backspace selects the previous character and removes it; at the start of the document
        // the move fails and nothing is removed.
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else if (code == CodeEnter) {
        cursor.insertBlock();
    } else if (code == CodeTab) {
        cursor.insertText(QStringLiteral("\t"));
    } else if (code >= 32) {
        cursor.insertText(QString(QChar(char16_t(code))));
    }
}

// The order matters: an active field takes Space and Enter first, copying and moving work in
// read-only text too, and everything after the m_editable test can change the text.
void RichTextControl::keyPressEvent(QKeyEvent *event)
{
    QTextCursor &cursor = m_document->textCursor();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const auto mode = shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // Shared by the movement keys; with Shift the anchor stays and the selection grows.
    auto moved = [&](QTextCursor::MoveOperation op) {
        cursor.movePosition(op, mode);
        restartBlink();
        ensureCaretVisible();
        viewport()->update();
        event->accept();
    };

    if (m_keyField > 0
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        emit FieldClicked(m_keyField);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // Without a selection the clipboard keeps what it has.
        if (cursor.hasSelection())
            QGuiApplication::clipboard()->setText(m_document->SelText());
        return event->accept();
    }
    if (event->matches(QKeySequence::SelectAll)) {
        cursor.select(QTextCursor::Document);
        viewport()->update();
        return event->accept();
    }
    switch (event->key()) {
    case Qt::Key_Left:
        return moved(event->modifiers() & Qt::ControlModifier ? QTextCursor::PreviousWord
                                                              : QTextCursor::Left);
    case Qt::Key_Right:
        return moved(event->modifiers() & Qt::ControlModifier ? QTextCursor::NextWord
                                                              : QTextCursor::Right);
    case Qt::Key_Up:
        return moved(QTextCursor::Up);
    case Qt::Key_Down:
        return moved(QTextCursor::Down);
    case Qt::Key_Home:
        return moved(event->modifiers() & Qt::ControlModifier ? QTextCursor::Start
                                                              : QTextCursor::StartOfLine);
    case Qt::Key_End:
        return moved(event->modifiers() & Qt::ControlModifier ? QTextCursor::End
                                                              : QTextCursor::EndOfLine);
    // The page keys scroll the view and leave the caret where it is.
    case Qt::Key_PageUp:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        return event->accept();
    case Qt::Key_PageDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return event->accept();
    default:
        break;
    }
    if (!m_editable) {
        // The base class may leave the key unhandled, so that a parent widget can receive it.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (cursor.hasSelection()) {
            QGuiApplication::clipboard()->setText(m_document->SelText());
            cursor.removeSelectedText();
        }
        return event->accept();
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasted text goes through the key filter one character at a time, as if typed.
        const QString text = QGuiApplication::clipboard()->text();
        for (const QChar c : text) {
            // Dropping the carriage return makes a CR and LF pair one Enter: "a\r\nb" is sent as
            // 97, 13, 98.
            if (c == u'\r')
                continue;
            int code = c == u'\n' ? CodeEnter : c.unicode();
            // The receiver may change the code through the pointer, or set it to 0 to drop the
            // character.
            emit KeyPress(&code);
            if (code)
                typeCharacter(code);
        }
        ensureCaretVisible();
        return event->accept();
    }
    // Delete removes the selection or the next character without asking KeyPress.
    if (event->key() == Qt::Key_Delete) {
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return event->accept();
    }

    // Stays 0 for keys that type nothing. Tab gets here only if focusNextPrevChild() found nowhere
    // to go, since Qt tries that first.
    int code = 0;
    if (event->key() == Qt::Key_Backspace)
        code = CodeBackspace;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = CodeEnter;
    else if (event->key() == Qt::Key_Escape)
        code = CodeEscape;
    else if (event->key() == Qt::Key_Tab)
        code = CodeTab;
    else if (!event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier)
             && event->text().at(0).isPrint())
        code = event->text().at(0).unicode();
    if (code == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    emit KeyPress(&code);
    event->accept();
    // Escape is reported but never typed. Otherwise the code left by the receiver is used: 97
    // changed to 65 types "A".
    if (code == 0 || code == CodeEscape)
        return;
    typeCharacter(code);
    restartBlink();
    ensureCaretVisible();
}

void RichTextControl::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Tabbed into, the keyboard lands on the first field; tabbed back into, on the last. Back
    // from another window (a field's dialog), it stays on the field it was on.
    if (m_keyboardFields && event->reason() == Qt::TabFocusReason)
        setKeyboardField(m_document->FieldCount() > 0 ? 1 : 0);
    else if (m_keyboardFields && event->reason() == Qt::BacktabFocusReason)
        setKeyboardField(m_document->FieldCount());
    else if (event->reason() != Qt::ActiveWindowFocusReason
             && event->reason() != Qt::PopupFocusReason)
        setKeyboardField(0);
    restartBlink();
    viewport()->update();
}

void RichTextControl::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A switch to another window or a popup keeps the field, so focusInEvent() can resume there.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setKeyboardField(0);
    m_blink.stop();
    m_caretOn = false;
    viewport()->update();
}

void RichTextControl::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

void RichTextControl::restartBlink()
{
    // Showing the caret first and starting the interval anew keeps it solid while the user types.
    m_caretOn = true;
    // Qt gives the time of a whole cycle: 1000 ms means a change every 500. With 0 or less the
    // caret stays on without blinking.
    const int interval = QApplication::cursorFlashTime() / 2;
    if (m_editable && hasFocus() && interval > 0)
        m_blink.start(interval, this);
    else
        m_blink.stop();
}

void RichTextControl::ensureCaretVisible()
{
    ensurePositionVisible(m_document->textCursor().position());
}

void RichTextControl::ensurePositionVisible(int position)
{
    const QTextBlock block = m_document->document()->findBlock(position);
    if (!block.isValid() || !block.layout())
        return;
    const QRectF blockRect = m_document->document()->documentLayout()->blockBoundingRect(block);
    // The layout counts from the start of its block, so the document position is made relative
    // first. The line's y is relative too, which is why the block's top is added below.
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return;
    const double s = scale();
    const int top = int((blockRect.top() + line.y()) * s);
    const int bottom = int(std::ceil((blockRect.top() + line.y() + line.height()) * s));
    QScrollBar *bar = verticalScrollBar();
    // Scrolls no further than needed, and only vertically: in a viewport of 300 scrolled to 100, a
    // line ending at 420 moves the bar to 120. The top is tested first, so a line above the view
    // is aligned with the upper edge.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}
