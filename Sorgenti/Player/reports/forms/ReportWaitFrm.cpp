/*
 * Builds a small frameless, fixed-size notice with a picture and one line of text, and paints it
 * as soon as it is shown.
 */
#include "ReportWaitFrm.h"

#include "reports/forms/ResultFormParts.h"

#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/forms/WindowHelpers.h"

#include <QLabel>

ReportWaitFrm::ReportWaitFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ReportWaitFrm"));
    setModal(false);
    setFixedSize(twipsToPixels(4140), twipsToPixels(735));
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::WinPanel);
    frame->setFrameShadow(QFrame::Raised);
    // The frame is created before the picture and the text, so as an earlier sibling it lies
    // beneath them.
    frame->setGeometry(rect());
    Picture1 = new QLabel(this);
    Picture1->setPixmap(ThemePicture(QStringLiteral("document-save")).pixmap(32, 32));
    PlaceTwips(Picture1, 360, 120, 480, 480);
    Label1 = new QLabel(QStringLiteral("Creazione del rapporto in corso..."), this);
    PlaceTwips(Label1, 1080, 240, 2940, 255);
    CenterForm(this);
}

ReportWaitFrm::~ReportWaitFrm() = default;

void ReportWaitFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Paints at once, without waiting for the event loop, which the caller may not reach until its
    // long work is over.
    repaint();
}
