#include "FileWaitFrm.h"

#include "reports/forms/ResultFormParts.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/forms/WindowHelpers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

// A horizontal line of the etched rule, in pixels.
QFrame *ruleLine(QWidget *parent, int x1, int x2, int y, const QColor &color)
{
    auto *line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setGeometry(x1, y, x2 - x1, 1);
    return line;
}

} // namespace

FileWaitFrm::FileWaitFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FileWaitFrm"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::WinPanel);
    frame->setFrameShadow(QFrame::Raised);

    Label1_1 = new QLabel(QStringLiteral("Attendere"), this);
    Image1 = new QLabel(this);
    Image1->setPixmap(ThemePicture(QStringLiteral("appointment")).pixmap(32, 32));
    PlaceTwips(Image1, 360, 480, 480, 480);
    Label1_0 = new QLabel(this);
    Label1_0->setTextFormat(Qt::PlainText);
    Label1_0->setText(FileWaitText(ReportWaitLimit()));
    Label1_2 = new QLabel(QStringLiteral("Tentativi effettuati:"), this);
    Label2 = new QLabel(QStringLiteral("0"), this);
    for (QLabel *label : {Label1_0, Label1_1, Label1_2, Label2}) {
        label->setAttribute(Qt::WA_TranslucentBackground);
        UseSmallFont(label);
    }
    QFont bold = Label1_1->font();
    bold.setBold(true);
    Label1_1->setFont(bold);
    PlaceTwips(Label1_1, 120, 120, 855, 255);
    PlaceTwips(Label1_0, 1320, 480, 3495, 255);
    PlaceTwips(Label1_2, 1320, 720, 1455, 255);
    PlaceTwips(Label2, 2760, 720, 1575, 255);

    // The design's twips were made for a smaller system font than ours: a label grows to its
    // text, what follows it moves along, and the window widens when the longest line needs it.
    const int gap = twipsToPixels(60);
    Label1_1->resize(std::max(Label1_1->width(), Label1_1->sizeHint().width()), Label1_1->height());
    Label1_0->resize(std::max(Label1_0->width(), Label1_0->sizeHint().width()), Label1_0->height());
    Label1_2->resize(std::max(Label1_2->width(), Label1_2->sizeHint().width()), Label1_2->height());
    Label2->move(std::max(Label2->x(), Label1_2->geometry().right() + gap), Label2->y());
    const int width = std::max(twipsToPixels(4905), Label1_0->geometry().right() + 2 * gap);
    setFixedSize(width, twipsToPixels(1065));
    frame->setGeometry(rect());
    const int ruleStart = std::max(twipsToPixels(960), Label1_1->geometry().right() + gap);
    const int ruleEnd = width - twipsToPixels(105);
    ruleLine(this, ruleStart, ruleEnd, twipsToPixels(225), QColor(0x80, 0x80, 0x80));
    ruleLine(this, ruleStart, ruleEnd, twipsToPixels(240), QColor(0xFF, 0xFF, 0xFF));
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
    if (!m_window)
        m_window = std::make_unique<FileWaitFrm>();
    m_window->setFailedTries(count);
    if (!m_window->isVisible()) {
        m_window->show();
        m_window->repaint();
    }
    // A window system maps and exposes a window through its own events; they are let through
    // (the user's input is not, so nothing else can happen meanwhile), or the window would stay
    // unseen for the whole wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FileWaitForms::unload()
{
    if (m_window)
        setPointer(PointerShape::Busy);
    m_window.reset();
}
