/*
 * Offers the questionnaire files of a removable drive and hands the chosen one to the open dialog.
 * The constructor reads the drive once and fills the list, keeping each real file name beside the
 * text shown. Command1_Click joins that name to m_root and writes the path into the open dialog
 * before closing. With no files found, the list and OK are disabled and only leaving or help
 * remains.
 */
#include "FilesFromDiskFrm.h"

#include "OpenDialogRules.h"
#include "OpenFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/HelpContents.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>

namespace {

// Height of the tab row in twips, taken off the tops given relative to the tab control: the list's
// 960 becomes 630 on the page.
constexpr int tabRowTwips = 330;

} // namespace

// The open dialog is both the parent and the receiver of the path; Command1_Click uses the pointer
// unchecked, so it must not be null.
FilesFromDiskFrm::FilesFromDiskFrm(OpenFrm *openDialog)
    : QDialog(openDialog,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_openDialog(openDialog)
{
    setObjectName(QStringLiteral("FilesFromDiskFrm"));
    setWindowTitle(QStringLiteral("Apri file..."));
    setModal(true);
    setFixedSize(twipsToPixels(4455), twipsToPixels(3375));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 120, 120, 4215, 2655);
    auto *page = new QWidget;
    fpTabPro1->addTab(page, QStringLiteral("Disco A:"));
    auto *image = new QLabel(page);
    image->setPixmap(style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(16, 16));
    PlaceTwips(image, 210, 540 - tabRowTwips, 240, 240);
    auto *label = new QLabel(QStringLiteral("Seleziona un file dall'elenco:"), page);
    label->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(label, 480, 540 - tabRowTwips, 3600, 255);
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    PlaceTwips(List1, 210, 960 - tabRowTwips, 3735, 1425);
    SelectCurrentRowForKeyboard(List1);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 120, 2880, 1335, 375);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 1560, 2880, 1335, 375);
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 3000, 2880, 1335, 375);
    Command3->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &FilesFromDiskFrm::Command1_Click);
    // A double click runs the handler without going through the button, which is why the handler
    // tests for itself whether OK is enabled.
    connect(List1, &QListWidget::itemDoubleClicked, this, &FilesFromDiskFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FilesFromDiskFrm::reject);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { ShowHelpContents(); });

    // Load: the files of drive A:, else of drive B:.
    CenterForm(this);
    const DiskListing listing = ListDiskQuestionnaires(RemovableVolumes());
    m_root = listing.root;
    // Volumes count from 0, so 1 is the second; any other value leaves the title at drive A:.
    if (listing.volume == 1)
        fpTabPro1->setTabText(0, QStringLiteral("Disco B:"));
    for (const QString &name : listing.files) {
        // Shown in lower case as the drives of old; the real name is what opens here.
        auto *item = new QListWidgetItem(name.toLower(), List1);
        // Command1_Click builds the path from this value and not from the text shown: a file named
        // "Test.ABC" appears as "test.abc", which would be another name on a case-sensitive file
        // system.
        item->setData(Qt::UserRole, name);
    }
    if (listing.files.isEmpty()) {
        // This line is a notice without a stored file name, so the list and OK are switched off to
        // keep it from being opened.
        List1->addItem(QStringLiteral("(Nessun file trovato)"));
        List1->setEnabled(false);
        Command1->setEnabled(false);
    }
}

void FilesFromDiskFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
    List1->setFocus();
}

void FilesFromDiskFrm::Command1_Click()
{
    if (!Command1->isEnabled())
        return;
    QListWidgetItem *item = List1->currentItem();
    // A list can have a current item that is not selected, so both are required before a file
    // counts as chosen.
    if (!List1->isEnabled() || !item || !item->isSelected()) {
        MsgBox(QStringLiteral("Per continuare seleziona un file da aprire."), MessageButtons::Ok,
               MessageIcon::Information);
        return;
    }
    setPointer(PointerShape::Busy);
    // The path is written before accept, so the open dialog already holds it when this one closes.
    // Clearing the other path leaves a single choice.
    m_openDialog->setPathLabel(0, QDir(m_root).filePath(item->data(Qt::UserRole).toString()));
    m_openDialog->setPathLabel(1, QString());
    accept();
}
