#pragma once

#include "Platform/RichTextDocument.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

// The rich-text control of the windows: shows a RichTextDocument at a zoom, with no scroll bar or a
// vertical one, lets the user select text and, when editable, type plain text with a caret. It
// reports clicks, mouse moves, clicks on text fields and every typed character, which a handler
// may discard. Everything that needs no window lives in the document (document()).
//
// Event coordinates are twips from the control's top-left corner, like the rest of the windows.
class RichTextControl : public QAbstractScrollArea
{
    Q_OBJECT
    // What the control shows as plain text, for whatever inspects the window (accessibility,
    // tests driving the program).
    Q_PROPERTY(QString plainText READ plainText)

public:
    enum ScrollBarSetting { NoScrollBars = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    explicit RichTextControl(QWidget *parent = nullptr);

    RichTextDocument *document() const { return m_document; }
    QString plainText() const;

    int ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(int setting);

    // Percent; 10 to 400.
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);

    // Editable: the user types plain text at the caret; otherwise the text can only be selected.
    bool Editable() const { return m_editable; }
    void SetEditable(bool editable);

    // Moves the caret (0 the start, -1 the end) and scrolls it into view.
    void SetSelStart(int position);

    // Height in twips of the document laid out to the control's present width.
    int LayoutHeight() const;

    // Mouse capture, so the moves that leave the control still reach it.
    void SetMouseCapture(bool on);

    // Fields that the keyboard reaches (off unless set): Tab and Shift+Tab step from field to
    // field before the focus leaves the control, the field the keyboard is on is shown selected
    // and scrolled into view, and Space or Enter on it is a click on the field (FieldClicked).
    bool KeyboardFields() const { return m_keyboardFields; }
    void SetKeyboardFields(bool on);
    // The field the keyboard is on; 0 for none. Set, it puts the keyboard back on a field, as
    // when the control takes the keyboard again after another control had it.
    int KeyboardField() const { return m_keyField; }
    void SetKeyboardField(int field);

signals:
    void Click();
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int xTwips,
                   int yTwips);
    // The character code of a typed key (8 backspace, 13 enter); a handler sets *code to 0 to
    // discard the key, or to another code to type that instead.
    void KeyPress(int *code);
    // A click on the text field with this number (RichTextDocument::FieldCurrent and friends).
    void FieldClicked(int field);
    void Error(int number, const QString &description, bool *suppress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double scale() const; // screen pixels per document unit
    void relayout();
    QPointF toDocument(const QPoint &viewportPos) const;
    int hitPosition(const QPoint &viewportPos, bool exact) const;
    void ensureCaretVisible();
    void ensurePositionVisible(int position);
    void setKeyboardField(int field);
    void typeCharacter(int code);
    void restartBlink();
    QPoint viewportPos(const QMouseEvent *event) const;
    int twipsX(int viewportX) const;
    int twipsY(int viewportY) const;

    RichTextDocument *m_document;
    int m_scrollBars = NoScrollBars;
    int m_zoom = 100;
    bool m_editable = false;
    bool m_caretOn = false;
    bool m_dragging = false;
    bool m_moved = false;
    bool m_keyboardFields = false;
    int m_keyField = 0;
    QBasicTimer m_blink;
};
