/*
 * Lets the user pick one hint from a list in a modal dialog that hides itself and leaves the
 * choice to be read. The constructor fills the list and, in step with it, the hint numbers that
 * turn a chosen line back into a hint. Ok and a double click end in accept(), which refuses to
 * close without a choice; Annulla, Escape and the close box end in reject().
 */
#include "HintFrm.h"

#include "question/forms/TwipsGeometry.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/forms/ThemePictures.h"
#include "core/QuestionRecord.h"
#include "core/forms/WindowHelpers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

HintFrm::HintFrm(const QuestionRecord &question, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HintFrm"));
    setWindowTitle(QStringLiteral("Suggerimenti..."));
    setModal(true);
    setFixedSize(nearestPixel(3510 - 120), nearestPixel(3840 - 360));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    setTwipsGeometry(SSTab1, QRect(120, 120, 3150, 2700));
    auto *page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Suggerimenti"));
    auto *icon = new QLabel(page);
    icon->setPixmap(ThemePicture(QStringLiteral("dialog-information")).pixmap(16, 16));
    setTwipsGeometry(icon, QRect(120, 120, 240, 240));
    auto *label = new QLabel(QStringLiteral("Scegli un suggerimento:"), page);
    label->setTextFormat(Qt::PlainText);
    setTwipsGeometry(label, QRect(480, 120, 2500, 240));
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    setTwipsGeometry(List1, QRect(120, 480, 2850, 1800));
    for (int i = 1; i <= question.Hints.upper(); ++i) {
        if (question.Hints.contains(i)) {
            List1->addItem(question.Hints[i].Title);
            m_hintNumbers.append(i);
        }
    }
    connect(List1, &QListWidget::itemDoubleClicked, this, &HintFrm::accept);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    setTwipsGeometry(Command1, QRect(840, 2940, 1140, 375));
    connect(Command1, &QPushButton::clicked, this, &HintFrm::accept);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, QRect(2100, 2940, 1140, 375));
    connect(Command2, &QPushButton::clicked, this, &HintFrm::reject);
    CenterForm(this);
}

int HintFrm::SelectedHint() const
{
    // A list can have a current line that is not selected, for instance after it merely took the
    // focus, so both are asked.
    return List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
}

int HintFrm::SelectedHintNumber() const
{
    // With no choice the index is -1, outside the list, and value() answers its default of -1.
    return m_hintNumbers.value(SelectedHint(), -1);
}

void HintFrm::accept()
{
    if (SelectedHint() < 0) {
        // Lives until the return, and so spans the message box.
        NormalPointerScope normal;
        MsgBox(QStringLiteral("Non è stato selezionato alcun suggerimento."));
        return;
    }
    setPointer(PointerShape::Busy);
    QDialog::accept();
}

void HintFrm::reject()
{
    setPointer(PointerShape::Busy);
    m_cancelled = true;
    QDialog::reject();
}

bool HintFrm::event(QEvent *event)
{
    // Undoes the busy pointer whenever this window becomes the active one.
    if (event->type() == QEvent::WindowActivate)
        setPointer(PointerShape::Normal);
    return QDialog::event(event);
}

void HintFrm::closeEvent(QCloseEvent *event)
{
    // The close box is Annulla: the window only hides, its caller reads it.
    event->ignore();
    reject();
}
