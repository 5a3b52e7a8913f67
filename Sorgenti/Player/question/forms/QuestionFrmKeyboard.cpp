// The question window without a mouse: the question text and every answer control take the
// focus by Tab in reading order and show it; Space on a mark is its click; the question text's
// fields (the cloze gaps) are stepped through with Tab and opened with Space or Enter; on a picture
// question a keyboard pointer is moved with the arrow keys, Space or Enter places a marker where it
// points (as a click there does) and Delete removes the marker under it.

#include "CoverGuard.h"
#include "DrawingBox.h"
#include "QuestionFrm.h"
#include "TwipsGeometry.h"

#include "Platform/Units.h"
#include "Platform/forms/PictureScroller.h"
#include "Platform/forms/RichTextControl.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

namespace {

// Steps of the keyboard pointer, in pixels of the picture.
constexpr int PointerStep = 10;
constexpr int PointerFineStep = 1;

// A ring drawn around the answer mark that has the keyboard focus: the marks are pictures sized
// to their icon, with no room of their own for a focus frame. It lies beside the mark on the
// answer panel and lets the mouse through.
class FocusRing final : public QWidget
{
public:
    explicit FocusRing(QWidget *panel)
        : QWidget(panel)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Rings control, or none; it goes where the control goes and hides with it.
    void follow(QWidget *control)
    {
        if (control != m_control) {
            if (m_control)
                m_control->removeEventFilter(this);
            m_control = control;
            if (control)
                control->installEventFilter(this);
        }
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                || event->type() == QEvent::Show || event->type() == QEvent::Hide))
            place();
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_control)
            return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(Width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(
            QRectF(rect()).adjusted(Width / 2.0, Width / 2.0, -Width / 2.0, -Width / 2.0));
    }

private:
    void place()
    {
        if (!m_control || m_control->parentWidget() != parentWidget() || m_control->isHidden()) {
            hide();
            return;
        }
        setGeometry(m_control->geometry().adjusted(-Margin, -Margin, Margin, Margin));
        show();
        raise();
    }

    static constexpr int Margin = 3;
    static constexpr int Width = 2;
    QPointer<QWidget> m_control;
};

// The keyboard's pointer on the picture of a picture question: a cross with a ring, in the
// focus colour over a white outline so that it shows on any picture; its centre is the point.
class KeyboardPointer final : public QWidget
{
public:
    static constexpr int Radius = 12;

    explicit KeyboardPointer(QWidget *picture)
        : QWidget(picture)
    {
        setObjectName(QStringLiteral("KeyboardPointer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        resize(2 * Radius + 1, 2 * Radius + 1);
        hide();
    }

    // Under the markers, so that one placed where it points shows whole.
    void pointAt(QPoint point)
    {
        move(point - QPoint(Radius, Radius));
        lower();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(Radius + 0.5, Radius + 0.5);
        for (const auto &[colour, width] :
             {std::pair {QColor(Qt::white), 4.0},
              std::pair {palette().color(QPalette::Highlight), 2.0}}) {
            painter.setPen(QPen(colour, width));
            painter.drawEllipse(centre, Radius - 3.0, Radius - 3.0);
            painter.drawLine(QPointF(centre.x(), 1), QPointF(centre.x(), 2 * Radius));
            painter.drawLine(QPointF(1, centre.y()), QPointF(2 * Radius, centre.y()));
        }
    }
};

} // namespace

void QuestionFrm::setUpKeyboard()
{
    // Holders that pass the focus on or take it for the window's own use stay out of the Tab
    // chain, so that each Tab lands on something the respondent can see and use. Nor does a
    // click take it: a click on them, or on what they hold that takes no keyboard (an object
    // button, the object icon, a title), leaves the keyboard where it is, in the answer.
    setFocusPolicy(Qt::NoFocus);
    Picture1[1]->setFocusPolicy(Qt::NoFocus);
    for (DrawingBox *strip : Picture2)
        strip->setFocusPolicy(Qt::NoFocus);
    VSViewPort1->setFocusPolicy(Qt::NoFocus);
    TXTextControl1->SetKeyboardFields(true);
    // The picture takes the focus from the keyboard only: a click places a marker and no more.
    Picture5->setFocusPolicy(Qt::TabFocus);
    m_focusRing = new FocusRing(Picture1[1]);
    m_keyboardPointer = new KeyboardPointer(Picture5);
    // The question text, first in the Tab chain, shows no caret or frame of its own: it is
    // ringed while it has the focus, as the marks are, so that the first Tab visibly lands.
    m_textFocusRing = new FocusRing(this);
    m_textFocusRing->setObjectName(QStringLiteral("TextFocusRing"));
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { updateFocusRings(); });
    Picture4->installEventFilter(this);
}

void QuestionFrm::wireKeyboard()
{
    for (const QList<QLabel *> *marks : {&Picture3, &Picture4a, &Picture4b}) {
        for (QLabel *box : *marks)
            box->setFocusPolicy(Qt::StrongFocus);
    }
    // The answer texts are read beside their mark, which is the control a click on them works.
    for (RichTextControl *text : std::as_const(TXTextControl2))
        text->setFocusPolicy(Qt::NoFocus);
    for (QComboBox *combo : std::as_const(Combo1))
        combo->installEventFilter(this);
    TXTextControl3->installEventFilter(this);
    updateFocusRings();
    m_keyPoint = QPoint(-1, -1);
    m_keyboardPointer->hide();
}

void QuestionFrm::setAnswerTabOrder(const QuestionRecord &question)
{
    // Reading order: the question text (or the picture shown in its place), then the answers
    // by display position, which the layout puts in rows from left to right; a statement's true
    // mark before its false one.
    QList<QWidget *> chain;
    if (TXTextControl1->isVisibleTo(this))
        chain << TXTextControl1;
    else if (cpvPicScroll1->isVisibleTo(this))
        chain << cpvPicScroll1;
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
        for (QLabel *box : std::as_const(Picture3))
            chain << box;
        break;
    case QuestionType::TrueFalse:
        for (int i = 0; i < Picture4a.size(); ++i)
            chain << Picture4a.at(i) << Picture4b.value(i);
        break;
    case QuestionType::Matching:
        for (QComboBox *combo : std::as_const(Combo1))
            chain << combo;
        break;
    case QuestionType::OpenAnswer:
        chain << TXTextControl3;
        break;
    case QuestionType::ImageAreas:
        chain << Picture5;
        break;
    default:
        break;
    }
    for (int i = 1; i < chain.size(); ++i) {
        if (chain.at(i - 1) && chain.at(i))
            QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    }
    m_firstTabStop = chain.value(0);
}

void QuestionFrm::takeKeyboard(const QuestionRecord &question)
{
    // The question shown takes the keyboard from wherever it was (the tool that moved here, a
    // control of the question left): the window itself, so that the first Tab reaches the
    // question text, and an open answer's box once the events pending have run.
    setFocus(Qt::OtherFocusReason);
    if (question.QuestionType != QuestionType::OpenAnswer)
        return;
    QTimer::singleShot(0, this, [this, serial = m_shownSerial] {
        if (serial == m_shownSerial)
            focusAnswerBox();
    });
}

void QuestionFrm::updateFocusRings()
{
    // Only the control that holds the keyboard is ringed, while it is seen: nothing under the
    // cover, nothing of a window that has lost the keyboard to another.
    QWidget *focus = QApplication::focusWidget();
    if (focus && (!isAncestorOf(focus) || !focus->isVisible() || m_coverGuard->covers(focus)))
        focus = nullptr;
    const bool mark = focus
        && (Picture3.contains(focus) || Picture4a.contains(focus) || Picture4b.contains(focus));
    static_cast<FocusRing *>(m_focusRing.data())->follow(mark ? focus : nullptr);
    const bool text = focus && (focus == TXTextControl1 || focus == cpvPicScroll1);
    static_cast<FocusRing *>(m_textFocusRing.data())->follow(text ? focus : nullptr);
}

bool QuestionFrm::focusNextPrevChild(bool next)
{
    // A child window of the workspace keeps Tab inside itself; the respondent also needs the
    // main window's tools (moving on, checking the answer), so Tab goes on along the main
    // window's chain, out of this window past its last control and back in after the tools.
    QWidget *from = QApplication::focusWidget();
    if (window() == this || !from || (from != this && !isAncestorOf(from)))
        return QWidget::focusNextPrevChild(next);
    // Under the cover (a pause, a question whose time is over) Tab passes the answers by.
    QWidget *to = m_coverGuard->nextTabStop(from, next);
    // The window itself holds the keyboard before its first control: Tab goes to that control.
    if (QWidget *first = m_firstTabStop; from == this && next && first && first->isVisibleTo(this)
        && first->isEnabled() && !m_coverGuard->covers(first))
        to = first;
    if (!to)
        return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool QuestionFrm::keyboardEvent(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control)
        return false;
    const bool mark
        = Picture3.contains(control) || Picture4a.contains(control) || Picture4b.contains(control);
    if (event->type() == QEvent::FocusIn) {
        if (mark || Combo1.contains(control) || control == TXTextControl3)
            answerFocused(control);
        else if (control == Picture5)
            showKeyboardPointer(true);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        if (control == Picture5)
            showKeyboardPointer(false);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (control == Picture5)
        return pictureKey(key);
    if (!mark || key->key() != Qt::Key_Space
        || (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
        return false;
    // Space is the click on the mark; held down, it gives one.
    if (key->isAutoRepeat())
        return true;
    releaseAnswerCapture();
    if (const int index = int(Picture3.indexOf(static_cast<QLabel *>(control))); index >= 0)
        ToggleChoiceBox(index);
    else if (const int index = int(Picture4a.indexOf(static_cast<QLabel *>(control))); index >= 0)
        ToggleTrueMark(index);
    else
        ToggleFalseMark(int(Picture4b.indexOf(static_cast<QLabel *>(control))));
    return true;
}

void QuestionFrm::answerFocused(QWidget *control)
{
    // The answer panel scrolls to show the control and the text it answers.
    if (!VScroll1->isVisible() || control->parentWidget() != Picture1[1])
        return;
    QRect shown = twipsGeometry(control);
    for (const auto *marks : {&Picture3, &Picture4a, &Picture4b}) {
        const int row = int(marks->indexOf(static_cast<QLabel *>(control)));
        if (row >= 0 && TXTextControl2.value(row))
            shown |= twipsGeometry(TXTextControl2.at(row));
    }
    if (const int row = int(Combo1.indexOf(static_cast<QComboBox *>(control)));
        row >= 0 && TXTextControl2.value(row))
        shown |= twipsGeometry(TXTextControl2.at(row));
    const int areaHeight = twipsGeometry(Picture1[0]).height();
    int value = VScroll1->value();
    if (shown.top() < value)
        value = shown.top();
    else if (shown.bottom() > value + areaHeight)
        value = shown.bottom() - areaHeight;
    VScroll1->setValue(std::clamp(value, VScroll1->minimum(), VScroll1->maximum()));
}

void QuestionFrm::showKeyboardPointer(bool shown)
{
    if (!shown || Picture5->width() <= 0 || Picture5->height() <= 0) {
        m_keyboardPointer->hide();
        return;
    }
    if (m_keyPoint.x() < 0)
        m_keyPoint = QPoint(Picture5->width() / 2, Picture5->height() / 2);
    static_cast<KeyboardPointer *>(m_keyboardPointer.data())->pointAt(m_keyPoint);
    m_keyboardPointer->show();
    VSViewPort1->ensureVisible(m_keyPoint.x(), m_keyPoint.y(), KeyboardPointer::Radius * 2,
                               KeyboardPointer::Radius * 2);
}

bool QuestionFrm::pictureKey(QKeyEvent *key)
{
    const int step = (key->modifiers() & Qt::ShiftModifier) ? PointerFineStep : PointerStep;
    QPoint to = m_keyPoint;
    switch (key->key()) {
    case Qt::Key_Left:
        to.rx() -= step;
        break;
    case Qt::Key_Right:
        to.rx() += step;
        break;
    case Qt::Key_Up:
        to.ry() -= step;
        break;
    case Qt::Key_Down:
        to.ry() += step;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (key->isAutoRepeat())
            return true;
        // Placed as a left click at the pointer places it: a new click, whatever came before.
        MarkerDoubleClicked = false;
        const QPointF at(m_keyPoint);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Picture5->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        pictureReleased(&release);
        return true;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // As a right click on the marker under the pointer: the one drawn on top goes.
        for (qsizetype i = Image3.size() - 1; i >= 0; --i) {
            QLabel *marker = Image3.at(i);
            if (marker->isVisible() && marker->geometry().contains(m_keyPoint)) {
                marker->hide();
                break;
            }
        }
        return true;
    default:
        return false;
    }
    // The pointer keeps to the picture, edges included, as a click there may.
    to.setX(std::clamp(to.x(), 0, Picture5->width()));
    to.setY(std::clamp(to.y(), 0, Picture5->height()));
    m_keyPoint = to;
    showKeyboardPointer(true);
    pointerOverPicture(QPointF(to.x() * twipsPerPixel(), to.y() * twipsPerPixelY()));
    if (!Picture5->toolTip().isEmpty())
        QToolTip::showText(Picture5->mapToGlobal(to), Picture5->toolTip(), Picture5);
    else
        QToolTip::hideText();
    return true;
}
