/*
 * Holds the user at a modal window while a one-second timer advances a bar. Showing the window
 * starts the timer; Timer1_Timer counts, redraws the bar and, when EvaluationWaitCloses says so,
 * ends the dialog with Accepted. Until then m_closing is false, and closeEvent and reject turn
 * away other attempts to close it.
 */
#include "EvalWaitFrm.h"

#include "reports/EvaluationDisplay.h"
#include "reports/forms/ResultFormParts.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/DrawingHelpers.h"
#include "core/forms/WindowHelpers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used for both the border and the bar's growth, so that the two stay in step; the border is 30
// twips wider, 4245.
constexpr int barWidthTwips = 4215;

} // namespace

EvalWaitFrm::EvalWaitFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("EvalWaitFrm"));
    setWindowTitle(QStringLiteral("Valutazione..."));
    setModal(true);
    setFixedSize(twipsToPixels(4440 - 90), twipsToPixels(1110 - 405));

    Image1 = new QLabel(this);
    Image1->setPixmap(ThemePicture(QStringLiteral("appointment-soon")).pixmap(16, 16));
    PlaceTwips(Image1, 60, 60, 240, 240);
    Label1 = new QLabel(QStringLiteral("Generazione della valutazione in corso..."), this);
    PlaceTwips(Label1, 360, 60, 3900, 255);
    auto *sunken = new QFrame(this);
    sunken->setFrameShape(QFrame::Panel);
    sunken->setFrameShadow(QFrame::Sunken);
    PlaceTwips(sunken, 45, 360, barWidthTwips + 30, 285);
    // The bar fills the sunken border's inside, wherever the border comes to stand (see
    // PlaceTwips), so that it never covers one of the border's lines; white until the first
    // tick draws it.
    Picture1 = new QLabel(sunken);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);
    auto *inside = new QVBoxLayout(sunken);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(Picture1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &EvalWaitFrm::Timer1_Timer);

    CenterForm(this);
}

EvalWaitFrm::~EvalWaitFrm() = default;

void EvalWaitFrm::Timer1_Timer()
{
    // Counted before use, so the first tick draws the bar for 1, not 0.
    ++m_ticks;
    const int pixels = EvaluationWaitBarPixels(m_ticks, barWidthTwips, int(twipsPerPixel()));
    QImage bar(Picture1->size(), QImage::Format_RGB32);
    bar.fill(Qt::white);
    // qMin keeps the gradient inside the image, should the computed width exceed the label's.
    PaintGradient(bar, QColor(0xC0, 0xC0, 0xC0), ColourFromValue(0x00FFFF00),
                  qMin(pixels, bar.width()), 0);
    Picture1->setPixmap(QPixmap::fromImage(bar));
    if (EvaluationWaitCloses(m_ticks)) {
        Timer1->stop();
        setPointer(PointerShape::Busy);
        // Set before done, so that a close event arriving from here on is let through.
        m_closing = true;
        done(QDialog::Accepted);
    }
}

void EvalWaitFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The wait counts from the moment the window appears, not from its construction. m_ticks is
    // not set back here, so a window shown again would go on from its old count: a new wait needs
    // a new window.
    Timer1->start();
    repaint();
}

void EvalWaitFrm::closeEvent(QCloseEvent *event)
{
    if (!m_closing)
        event->ignore();
}

void EvalWaitFrm::reject()
{
    // Esc does not end the wait: only the eleventh tick closes the window.
}
