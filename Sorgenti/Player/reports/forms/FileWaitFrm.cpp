#include "FileWaitFrm.h"

#include "reports/forms/ResultFormParts.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/forms/WindowHelpers.h"

#include <QFrame>
#include <QLabel>

namespace {

// A horizontal line of the etched rule, in twips.
QFrame *ruleLine(QWidget *parent, int x1, int x2, int y, const QColor &color)
{
    auto *line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setGeometry(twipsToPixels(x1), twipsToPixels(y), twipsToPixels(x2 - x1), 1);
    return line;
}

} // namespace

FileWaitFrm::FileWaitFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FileWaitFrm"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(twipsToPixels(4905), twipsToPixels(1065));
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::WinPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(rect());

    Label1_1 = new QLabel(QStringLiteral("Attendere"), this);
    QFont bold = Label1_1->font();
    bold.setBold(true);
    Label1_1->setFont(bold);
    PlaceTwips(Label1_1, 120, 120, 855, 255);
    ruleLine(this, 960, 4800, 225, QColor(0x80, 0x80, 0x80));
    ruleLine(this, 960, 4800, 240, QColor(0xFF, 0xFF, 0xFF));

    Image1 = new QLabel(this);
    Image1->setPixmap(ThemePicture(QStringLiteral("appointment-soon")).pixmap(32, 32));
    PlaceTwips(Image1, 360, 480, 480, 480);
    Label1_0 = new QLabel(this);
    Label1_0->setTextFormat(Qt::PlainText);
    Label1_0->setText(FileWaitText(ReportWaitLimit()));
    PlaceTwips(Label1_0, 1320, 480, 3495, 255);
    Label1_2 = new QLabel(QStringLiteral("Tentativi effettuati:"), this);
    PlaceTwips(Label1_2, 1320, 720, 1455, 255);
    Label2 = new QLabel(QStringLiteral("0"), this);
    PlaceTwips(Label2, 2760, 720, 1575, 255);
    for (QLabel *label : {Label1_0, Label1_1, Label1_2, Label2})
        label->setAttribute(Qt::WA_TranslucentBackground);
    CenterForm(this);
}

FileWaitFrm::~FileWaitFrm() = default;

void FileWaitFrm::setFailedTries(const QString &count)
{
    if (Label2->text() == count)
        return;
    Label2->setText(count);
    Label2->repaint();
}

void FileWaitFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    repaint();
}

FileWaitForms::FileWaitForms()
{
    setFileWaitWindow(this);
}

FileWaitForms::~FileWaitForms()
{
    setFileWaitWindow(nullptr);
}

void FileWaitForms::showFailedTries(const QString &count)
{
    if (!m_window) {
        m_window = std::make_unique<FileWaitFrm>();
        m_window->setFailedTries(count);
        m_window->show();
        m_window->repaint();
        return;
    }
    m_window->setFailedTries(count);
    if (!m_window->isVisible()) {
        m_window->show();
        m_window->repaint();
    }
}

void FileWaitForms::unload()
{
    if (m_window)
        setPointer(PointerShape::Busy);
    m_window.reset();
}
