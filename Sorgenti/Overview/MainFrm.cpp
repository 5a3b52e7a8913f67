/*
 * Runs the introduction window: a menu of labels that light up under the pointer, and a text page
 * shown over them. The constructor builds the controls and installs the window as their event
 * filter, so hovering, clicks and Esc reach eventFilter before the controls. Label clicks, icon
 * clicks and page links meet in Label1_Click, which either opens a page or closes the window. The
 * current state is not stored: pageShown reads it from the visibility of csHyperText2, so the two
 * text views must be shown and hidden together.
 */
#include "MainFrm.h"

#include "CenterForm.h"
#include "IntroPages.h"

#include "Platform/Pictures.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/HyperTextView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {

const QString windowCaption = QStringLiteral("Quorilo 2000");
const QString bandCaption = QStringLiteral(" Quorilo 2000");

// Places a control by its twips: left, top, width, height.
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                        twipsToPixels(height));
}

QFont verdana(double points, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Sets one colour of a label, only when it differs from the one it has.
void setLabelColour(QLabel *label, QPalette::ColorRole role, const QColor &colour)
{
    // ResetMenuLabels runs on pointer moves, so skipping an equal colour avoids setting the
    // palette and repainting for nothing.
    if (label->palette().color(role) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(role, colour);
    label->setPalette(palette);
}

void setLabelBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// The desktop's colours standing for the classic system colours.
QColor buttonShadow()
{
    return QApplication::palette().color(QPalette::Dark);
}
QColor highlight3D()
{
    return QApplication::palette().color(QPalette::Light);
}
QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}
QColor windowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

QPixmap overviewPicture(const char *name)
{
    return QPixmap::fromImage(
        ReadPicture(QStringLiteral(":/overview/") + QLatin1String(name), QByteArrayLiteral("png")));
}

} // namespace

MainFrm::MainFrm(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(windowCaption);
    setWindowIcon(overviewPicture("qooverview.png"));
    setFixedSize(twipsToPixels(6960), twipsToPixels(4440));
    // Without tracking, Qt reports moves only while a button is held, and the highlight would stay
    // lit after the pointer left a label.
    setMouseTracking(true);

    Label2 = new QLabel(bandCaption, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAutoFillBackground(true);
    Label2->setFont(verdana(18, true));
    QPalette band = Label2->palette();
    band.setColor(QPalette::Window, buttonShadow());
    band.setColor(QPalette::WindowText, highlight3D());
    Label2->setPalette(band);
    place(Label2, 120, 120, 6735, 495);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(overviewPicture("picture.png"));
    Picture1->setAlignment(Qt::AlignCenter);
    place(Picture1, 120, 780, 2265, 3510);

    const QString captions[kMenuCount]
        = {QStringLiteral(" Introduzione"),     QStringLiteral(" Fasi di lavoro"),
           QStringLiteral(" Quorilo Editor"),   QStringLiteral(" Quorilo Player"),
           QStringLiteral(" Quorilo Analysis"), QStringLiteral(" Esci")};
    for (int i = 0; i < kMenuCount; ++i) {
        QLabel *label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->setFont(verdana(8.25, false));
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, buttonFace());
        palette.setColor(QPalette::WindowText, windowText());
        label->setPalette(palette);
        place(label, 3120, 840 + 600 * i, 3735, 495);
        Label1[i] = label;
    }

    const char *icons[] = {"editor.png", "player.png", "analysis.png"};
    // Icon i stands beside label i: for i = 2 both tops are 2040, since 840 + 600 * 2 = 2040.
    // Entries 0, 1 and 5 of Image1 stay null, so code that walks the array must check.
    for (int i = 2; i <= 4; ++i) {
        QLabel *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1_%1").arg(i));
        image->setPixmap(overviewPicture(icons[i - 2]));
        image->setAlignment(Qt::AlignCenter);
        place(image, 2520, 2040 + 600 * (i - 2), 480, 480);
        Image1[i] = image;
    }

    // Created after the labels and icons, so it is stacked above them. Its right edge, 2520 + 4335
    // = 6855, and its bottom, 840 + 3495 = 4335, match those of the last menu label.
    csHyperText1 = new HyperTextView(this);
    csHyperText1->setObjectName(QStringLiteral("csHyperText1"));
    csHyperText1->setFont(verdana(8.25, false));
    place(csHyperText1, 2520, 840, 4335, 3495);
    csHyperText1->hide();

    csHyperText2 = new HyperTextView(this);
    csHyperText2->setObjectName(QStringLiteral("csHyperText2"));
    csHyperText2->setFont(verdana(8.25, false));
    csHyperText2->setFrameShape(QFrame::NoFrame);
    csHyperText2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    csHyperText2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    csHyperText2->document()->setDocumentMargin(1);
    csHyperText2->setText(QStringLiteral("\\JRitorna\\j"));
    place(csHyperText2, 6120, 4140, 855, 255);
    csHyperText2->hide();

    // Every control reports the pointer's moves, and the window sees every key first.
    for (QWidget *widget : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(Picture1)}) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    for (QLabel *widget : Label1) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    for (QLabel *widget : Image1) {
        if (!widget)
            continue;
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    // In a scroll area the viewport receives the mouse events and the view itself the keys, so the
    // filter goes on both.
    for (HyperTextView *view : {csHyperText1, csHyperText2}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    connect(csHyperText1, &HyperTextView::Jump, this, &MainFrm::csHyperText1_Jump);
    connect(csHyperText2, &HyperTextView::Jump, this, [this] { ClosePage(); });
}

void MainFrm::ShowIntroPage(int index)
{
    csHyperText1->setText(IntroPageMarkup(index));
    // The range test guards the array: index 3 takes the label's text " Quorilo Player", and an
    // index without a label falls back to the program's name.
    Label2->setText(index >= 0 && index < kMenuCount ? Label1[index]->text() : bandCaption);
    csHyperText1->show();
    csHyperText2->show();
    // The link starts at 4140, above the page view's bottom at 4335, so it must be on top to be
    // seen and clicked whole.
    csHyperText2->raise();
}

void MainFrm::ClosePage()
{
    csHyperText1->hide();
    csHyperText2->hide();
    Label2->setText(bandCaption);
}

bool MainFrm::pageShown() const
{
    // isVisibleTo looks at the control's state relative to the window, so the answer does not
    // depend on the window itself being on screen.
    return csHyperText2->isVisibleTo(this);
}

bool MainFrm::event(QEvent *event)
{
    // Load: centred once its frame is known, which is only when the window is first shown.
    if (event->type() == QEvent::Show && !m_centred) {
        // Never cleared, so a later show leaves the window where the user put it.
        m_centred = true;
        CenterForm(this);
    }
    if (event->type() == QEvent::WindowActivate)
        setPointer(PointerShape::Normal);
    return QWidget::event(event);
}

bool MainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are settled first, whichever control they come from. Returning true stops the event
    // here; otherwise the control gets it as usual.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && Form_KeyPress(27))
            return true;
        return QWidget::eventFilter(watched, event);
    }
    auto indexOf = [watched](const auto &controls) {
        for (int i = 0; i < kMenuCount; ++i)
            if (controls[i] && controls[i] == watched)
                return i;
        return -1;
    };
    // An icon acts for the label of the same index: Image1[3] is not found among the labels, is
    // found at 3 by the second search, and so lights or clicks label 3.
    int index = indexOf(Label1);
    if (index < 0)
        index = indexOf(Image1);
    // A move handled here is taken, or it would reach the window too, which clears the
    // highlight.
    if (event->type() == QEvent::MouseMove) {
        if (index >= 0) {
            Label1_MouseMove(index);
            return true;
        }
        if (watched == Label2 || watched == Picture1) {
            ResetMenuLabels();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && index >= 0) {
        // A click: pressed and released on the control with the main button.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *widget = static_cast<QWidget *>(watched);
        // Qt sends the release to the control where the button went down, even if the pointer has
        // since left it. The position test lets the user drag away to cancel the click.
        if (mouse->button() == Qt::LeftButton
            && widget->rect().contains(mouse->position().toPoint())) {
            Label1_Click(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainFrm::mouseMoveEvent(QMouseEvent *event)
{
    ResetMenuLabels();
    QWidget::mouseMoveEvent(event);
}

// The filter is not installed on the window itself, so Esc is handled here when the window has the
// focus.
void MainFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && Form_KeyPress(27))
        return;
    QWidget::keyPressEvent(event);
}

// Also runs for the title bar's close button, which does not go through Unload, so the busy
// pointer is set here too.
void MainFrm::closeEvent(QCloseEvent *event)
{
    // Unload: the program ends with its only window.
    setPointer(PointerShape::Busy);
    event->accept();
}

void MainFrm::Label1_Click(int index)
{
    if (index == kExitIndex) {
        Unload();
        return;
    }
    ShowIntroPage(index);
}

void MainFrm::Label1_MouseMove(int index)
{
    // All the labels are set on each move, so lighting one also clears the one lit before, even
    // when no move was seen between them.
    for (int i = 0; i < kMenuCount; ++i) {
        const bool lit = i == index;
        setLabelColour(Label1[i], QPalette::Window, lit ? buttonShadow() : buttonFace());
        setLabelColour(Label1[i], QPalette::WindowText, lit ? highlight3D() : windowText());
        setLabelBold(Label1[i], lit);
    }
}

void MainFrm::ResetMenuLabels()
{
    for (QLabel *label : Label1) {
        setLabelColour(label, QPalette::Window, buttonFace());
        setLabelColour(label, QPalette::WindowText, windowText());
        if (label->font().bold())
            setLabelBold(label, false);
    }
}

void MainFrm::csHyperText1_Jump(const QString &key)
{
    const int page = IntroPageForKey(key);
    // IntroPageForKey answers -1 or 2 to 4, so an unknown key leaves the page as it is and no link
    // can reach the exit entry.
    if (page >= 0)
        Label1_Click(page);
}

bool MainFrm::Form_KeyPress(int keyAscii)
{
    if (keyAscii != 27)
        return false;
    // With a page open, the first Esc returns to the menu and a second one closes the window.
    if (pageShown())
        ClosePage();
    else
        Unload();
    return true;
}

void MainFrm::Unload()
{
    setPointer(PointerShape::Busy);
    close();
}
