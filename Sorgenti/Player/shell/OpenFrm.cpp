/*
 * Builds and runs the modal dialog that picks a questionnaire through four tabs: a welcome text
 * with links, a file from a disk or another place, the recent files, and an archive folder
 * browser. The pages keep their choice in their own widgets until Command1_Click copies the
 * current page's choice into m_fileName. OK, Cancel, Esc and the close box end in closeDialog,
 * which derives the dialog's result from that name and hides the window for the caller to read.
 * ArchivePath and the stored recent list decide, at construction, which tabs can be used.
 */
#include "OpenFrm.h"

#include "FilesFromDiskFrm.h"
#include "OpenDialogRules.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/FileColumns.h"
#include "Platform/forms/HyperTextView.h"
#include "core/AppFolders.h"
#include "core/CommonDialogs.h"
#include "core/DrawingHelpers.h"
#include "core/Environment.h"
#include "core/Files.h"
#include "core/HelpContents.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

#include <cmath>

namespace {

// The pages' controls are placed in twips relative to the tab control; the page itself starts
// below the tab row.
constexpr int tabRowTwips = 330;

// Turns a place relative to the tab control into one relative to the page: 30 twips less on the
// left and the tab row's 330 less at the top. Picture5, given as 2640, 600, lands at 2610, 270.
void PlaceOnPage(QWidget *control, int left, int top, int width, int height)
{
    PlaceTwips(control, left - 30, top - tabRowTwips, width, height);
}

QFont TitleBandFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setItalic(true);
    font.setPointSizeF(20.25);
    return font;
}

// The picture takes the label's size at this moment, so the label must have been placed first; one
// resized later would need painting again.
void PaintTitleBand(QLabel *band, const QString &caption)
{
    QImage picture(band->size(), QImage::Format_RGB32);
    DrawTitleBand(picture, caption, TitleBandFont(), band->palette().color(QPalette::Button));
    band->setPixmap(QPixmap::fromImage(picture));
}

const QString noFileMessage = QStringLiteral("Non è stato specificato nessun file da aprire.");

QString WelcomeText()
{
    // NEW and OLD between the backslash marks are the keys csHyperText1_Jump compares with. A key
    // changed here and not there leaves its link without effect.
    return QStringLiteral("Benvenuto in Quorilo Player!\r\n\r\n"
                          "Questo programma ti permette di svolgere il tuo questionario o "
                          "sondaggio in modo semplice e veloce.\r\n\r\n"
                          "Per aprire un nuovo questionario o sondaggio, seleziona la scheda "
                          "\\JApri file\\KNEW\\k\\j. Per aprire un file già utilizzato in "
                          "precedenza, seleziona invece la scheda \\JFiles recenti\\KOLD\\k\\j."
                          "\r\n\r\n"
                          "Se hai difficoltà nell'utilizzo del programma, consulta la guida in "
                          "linea premendo il tasto F1.");
}

// A heading of page 1 with its two-line rule (shadow colour and white) to the right edge.
class GroupHeading final : public QWidget
{
public:
    GroupHeading(const QString &caption, QWidget *parent)
        : QWidget(parent)
    {
        label = new QLabel(caption, this);
        label->adjustSize();
        label->move(0, 0);
    }
    QLabel *label;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int y = label->height() / 2;
        // The rule starts six pixels past the caption, whose label was shrunk to its text, so it
        // adapts to a caption of any length.
        const int left = label->width() + 6;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(left, y, width() - 1, y);
        painter.setPen(Qt::white);
        painter.drawLine(left, y + 1, width() - 1, y + 1);
    }
};

} // namespace

// Creates and places all the controls first and loads them afterwards: the bands are painted at
// their labels' final size, and the choice of tabs needs the filled recent list and the archive
// view.
OpenFrm::OpenFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("OpenFrm"));
    setWindowTitle(QStringLiteral("Apri..."));
    setModal(true);
    setFixedSize(twipsToPixels(7575), twipsToPixels(5055));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 120, 120, 7335, 4335);
    const QString captions[] = {QStringLiteral("&Benvenuto"), QStringLiteral("Apri &file"),
                                QStringLiteral("File &recenti"), QStringLiteral("Ar&chivio")};
    QWidget *pages[4];
    // Page i becomes tab i, so the same page constants index this array and the tab widget.
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QStringLiteral("page%1").arg(i));
        fpTabPro1->addTab(pages[i], captions[i]);
    }

    // Page 0: the welcome.
    Picture5 = new QLabel(pages[WelcomePage]);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    PlaceOnPage(Picture5, 2640, 600, 4575, 495);
    auto *picture3 = new QLabel(pages[WelcomePage]);
    picture3->setObjectName(QStringLiteral("Picture3"));
    PlaceOnPage(picture3, 240, 600, 2265, 3510);
    AniGIF1 = new AnimatedPicture(picture3);
    AniGIF1->setObjectName(QStringLiteral("AniGIF1"));
    PlaceTwips(AniGIF1, 0, 0, 2250, 3495);
    csHyperText1 = new HyperTextView(pages[WelcomePage]);
    csHyperText1->setObjectName(QStringLiteral("csHyperText1"));
    csHyperText1->setFrameShape(QFrame::NoFrame);
    csHyperText1->viewport()->setAutoFillBackground(false);
    PlaceOnPage(csHyperText1, 2760, 1320, 4335, 2295);
    UseSmallFont(csHyperText1);
    csHyperText1->setText(WelcomeText());

    // Page 1: a file from a disk or from any place.
    const QString headings[] = {QStringLiteral("Apri un file da dischetto"),
                                QStringLiteral("Apri un file da altre posizioni")};
    // These arrays run in parallel: index 0 is the disk group and 1 the group for other places,
    // the same index that Command4_Click and setPathLabel take.
    const QString tips[] = {QStringLiteral("Dischetto"), QStringLiteral("Altre posizioni")};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DriveFDIcon, QStyle::SP_DirOpenIcon};
    const int groupTop[] = {420, 1800};
    const int groupHeight[] = {1455, 1575};
    const int labelHeight[] = {735, 855};
    for (int i = 0; i < 2; ++i) {
        auto *group = new QWidget(pages[FilePage]);
        group->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        PlaceOnPage(group, 120, groupTop[i], 7095, groupHeight[i]);
        auto *heading = new GroupHeading(headings[i], group);
        heading->label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        PlaceTwips(heading, 120, 120, 6855, 255);
        Command4[i] = new QToolButton(group);
        Command4[i]->setObjectName(QStringLiteral("Command4_%1").arg(i));
        Command4[i]->setIcon(style()->standardIcon(icons[i]));
        Command4[i]->setIconSize(QSize(32, 32));
        Command4[i]->setToolTip(tips[i]);
        // The button shows its picture only: the tip names it to assistive technology too, and,
        // reached by Tab, it shows its tool tip, which otherwise only the mouse brings up.
        Command4[i]->setAccessibleName(tips[i]);
        Command4[i]->installEventFilter(this);
        Command4[i]->setAutoRaise(true);
        PlaceTwips(Command4[i], 480, 600, 550, 550);
        Label2[i] = new QLabel(group);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Label2[i]->setWordWrap(true);
        Label2[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PlaceTwips(Label2[i], 1320, 720, 4935, labelHeight[i]);
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives.
        connect(Command4[i], &QToolButton::clicked, this, [this, i] { Command4_Click(i); });
    }

    // Page 2: the recent files.
    ListView1 = new QTreeWidget(pages[RecentPage]);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Ultimo accesso")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setColumnWidth(0, twipsToPixels(3900));
    PlaceOnPage(ListView1, 120, 480, 6975, 3615);
    SelectCurrentRowForKeyboard(ListView1);
    // A double click stands for choosing the row and pressing OK. The row must be selected because
    // Command1_Click reads the selection, not the item clicked.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->isSelected())
            Command1_Click();
    });

    // Page 3: the archive.
    Picture2 = new QLabel(pages[ArchivePage]);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    PlaceOnPage(Picture2, 120, 480, 7095, 495);
    // A label has no double-click signal, so the event filter catches the one that leads back to
    // the archive's own folder.
    Picture2->installEventFilter(this);
    fileModel = new ItalianFileSystemModel(this);
    fileModel->setObjectName(QStringLiteral("fileModel"));
    fileModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // Without QDir::CaseSensitive the pattern matches "*.QRL" too; folders are always listed.
    fileModel->setNameFilters({QStringLiteral("*.qrl")});
    // Files that do not match the pattern are hidden instead of being listed as disabled.
    fileModel->setNameFilterDisables(false);
    fileModel->setReadOnly(true);
    // The view starts on this empty model and setArchiveFolder swaps in fileModel once there is a
    // folder to show. Code that reads the view's rows must first check which of the two is in
    // place.
    m_emptyModel = new QStandardItemModel(this);
    FileView1 = new QTreeView(pages[ArchivePage]);
    FileView1->setObjectName(QStringLiteral("FileView1"));
    // The tree serves as a flat list of one folder: nothing unfolds in place, and a double click
    // on a folder moves the whole view into it.
    FileView1->setRootIsDecorated(false);
    FileView1->setItemsExpandable(false);
    FileView1->setExpandsOnDoubleClick(false);
    FileView1->setUniformRowHeights(true);
    FileView1->setSelectionMode(QAbstractItemView::SingleSelection);
    FileView1->setModel(m_emptyModel);
    PlaceOnPage(FileView1, 120, 1080, 7095, 3015);
    SelectCurrentRowForKeyboard(FileView1);
    connect(FileView1, &QTreeView::doubleClicked, this, &OpenFrm::FileView1_DblClick);

    // The buttons.
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 3240, 4560, 1335, 375);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 4680, 4560, 1335, 375);
    // Keeps Enter on OK: an auto-default button would become the dialog's default whenever it had
    // the focus.
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 6120, 4560, 1335, 375);
    Command3->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &OpenFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &OpenFrm::closeDialog);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    // The welcome text tells the user to press F1 for the help.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { ShowHelpContents(); });

    connect(csHyperText1, &HyperTextView::Jump, this, &OpenFrm::csHyperText1_Jump);

    // Load.
    CenterForm(this);
    PaintTitleBand(Picture5, QStringLiteral("Benvenuto!"));
    PaintTitleBand(Picture2, QStringLiteral("Archivio"));
    m_fileName.clear();
    LoadRecentFiles();
    const bool haveRecent = ListView1->topLevelItemCount() > 0;
    // Without recent files the tab stays in sight but disabled, whereas the archive tab disappears
    // when no ArchivePath is set.
    fpTabPro1->setTabEnabled(RecentPage, haveRecent);
    // A set ArchivePath makes the archive the opening page, even if that folder does not exist and
    // the page is empty.
    if (!ArchivePath.isEmpty()) {
        setArchiveFolder(ArchivePath);
        fpTabPro1->setCurrentIndex(ArchivePage);
    } else {
        fpTabPro1->setTabVisible(ArchivePage, false);
    }
    const QString animation = QDir(ReservedFolder()).filePath(QStringLiteral("1.dat"));
    if (FileExists(animation))
        AniGIF1->LoadFile(animation);

    // Connected last, so that choosing the tab above does not run pageShown before the dialog is
    // on screen; showEvent calls it for the first page.
    connect(fpTabPro1, &QTabWidget::currentChanged, this, &OpenFrm::pageShown);
}

OpenFrm::~OpenFrm()
{
    setPointer(PointerShape::Busy);
}

// Works one way only: false does nothing, so a hidden tab is not brought back. Calling it before
// the dialog is shown also keeps showEvent from starting the animation.
void OpenFrm::setHideWelcomeTab(bool hide)
{
    if (!hide)
        return;
    m_welcomeHidden = true;
    AniGIF1->Stop();
    fpTabPro1->setTabVisible(WelcomePage, false);
    // The page changes only if the welcome is still in front, so an archive page opened by the
    // constructor stays where it is.
    if (fpTabPro1->currentIndex() == WelcomePage)
        fpTabPro1->setCurrentIndex(FilePage);
}

void OpenFrm::setPathLabel(int index, const QString &text)
{
    // The label is the stored choice and not just its display: Command1_Click takes the file name
    // from this text, so it must hold a complete path or nothing.
    Label2[index]->setText(text);
    // A long path can be read in full in the tool tip.
    Label2[index]->setToolTip(text);
}

QString OpenFrm::pathLabel(int index) const
{
    return Label2[index]->text();
}

void OpenFrm::setArchiveFolder(const QString &folder)
{
    // Remembered even when the folder turns out to be missing, so returnToArchive sees a missing
    // ArchivePath as already shown and does not try it again.
    m_currentFolder = folder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        // This makes the model read and watch the folder; the view moves there only through
        // setRootIndex below, so both calls are needed.
        fileModel->setRootPath(folder);
        // The columns are sized only when the file model comes in, so widths the user has changed
        // survive a move from folder to folder.
        if (FileView1->model() != fileModel) {
            FileView1->setModel(fileModel);
            FileView1->setColumnWidth(0, twipsToPixels(3600));
            FitFileListColumns(FileView1);
        }
        FileView1->setRootIndex(fileModel->index(folder));
    } else {
        // A folder that is not there shows an empty page, never the root of the disk.
        FileView1->setModel(m_emptyModel);
    }
}

void OpenFrm::LoadRecentFiles()
{
    ListView1->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const RecentFileRow &row : RecentFileRows(ReadRecentFiles())) {
        // Column 0 must hold the untouched path, because Command1_Click uses its text as the file
        // name.
        auto *item = new QTreeWidgetItem(ListView1, {row.path, row.lastUsed});
        item->setIcon(0, icon);
    }
}

void OpenFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_welcomeHidden && AniGIF1->isLoaded())
        AniGIF1->Start();
    setPointer(PointerShape::Normal);
    fitWelcomeText();
    // OK gets the focus first; pageShown then moves it into the list if the recent or archive page
    // is in front.
    Command1->setFocus();
    pageShown(fpTabPro1->currentIndex());
}

void OpenFrm::fitWelcomeText()
{
    // The text needs more lines in this face than in the design's: below its place the control
    // takes the height the text needs at its width, down to the foot of the page, so that its
    // last paragraph shows too. It is read from its start.
    const QWidget *page = csHyperText1->parentWidget();
    QTextDocument *text = csHyperText1->document();
    // Measured beside a scroll bar, so the height found holds whether the bar shows or not.
    text->setTextWidth(csHyperText1->width() - 2 * csHyperText1->frameWidth()
                       - csHyperText1->verticalScrollBar()->sizeHint().width());
    const int needed = int(std::ceil(text->size().height())) + 2 * csHyperText1->frameWidth();
    const int room = page->height() - csHyperText1->y() - twipsToPixels(60);
    // The design's height is the floor and the room on the page the ceiling. At 15 twips a pixel
    // the floor is 153: a need of 200 with room for 180 gives 180, a need of 120 gives 153, and a
    // room below 153 still gives 153.
    const int height = qMin(qMax(twipsToPixels(2295), needed), qMax(room, twipsToPixels(2295)));
    csHyperText1->resize(csHyperText1->width(), height);
    csHyperText1->verticalScrollBar()->setValue(0);
}

// Runs at each change of tab and whenever the dialog is shown. Coming back to the archive page
// leaves any subfolder entered earlier and starts again from ArchivePath.
void OpenFrm::pageShown(int page)
{
    if (page == RecentPage) {
        ListView1->setFocus();
    } else if (page == ArchivePage) {
        returnToArchive();
        FileView1->setFocus();
    }
}

void OpenFrm::returnToArchive()
{
    // When the view is already there nothing is reloaded, so the selected row is kept.
    if (m_currentFolder != ArchivePath)
        setArchiveFolder(ArchivePath);
}

// Serves the archive band's double click and the focus of the two file buttons. It only observes:
// the event goes on to the base class in each case.
bool OpenFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture2 && event->type() == QEvent::MouseButtonDblClick)
        returnToArchive();
    for (QToolButton *button : Command4) {
        if (watched != button)
            continue;
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // After the pointer's wait for a tip: the release of the key that brought the focus
            // would close it at once.
            const int delay = button->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
            // Only focus brought by Tab or Shift+Tab asks for the tip. Passing the button as the
            // timer's context drops the call if the button is destroyed meanwhile.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                QTimer::singleShot(delay, button, [button] {
                    // The focus may have moved on during the delay, and the tip would then
                    // describe a button the user has left.
                    if (button->hasFocus())
                        QToolTip::showText(button->mapToGlobal(QPoint(0, button->height())),
                                           button->toolTip(), button);
                });
        } else if (event->type() == QEvent::FocusOut) {
            QToolTip::hideText();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A return leaves the dialog open for another try, while a break goes on to closeDialog. The
// welcome page, and an archive page with no row selected, set no name and so close with the same
// result as Cancel.
void OpenFrm::Command1_Click()
{
    switch (fpTabPro1->currentIndex()) {
    case FilePage:
        if (pathLabel(0).isEmpty() && pathLabel(1).isEmpty()) {
            MsgBox(noFileMessage, MessageButtons::Ok, MessageIcon::Information);
            return;
        }
        // The disk path takes precedence, which is why Command4_Click empties label 0 after a
        // choice from another place: an earlier disk file would otherwise win.
        m_fileName = !pathLabel(0).isEmpty() ? pathLabel(0) : pathLabel(1);
        break;
    case RecentPage: {
        const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
        if (selected.isEmpty()) {
            MsgBox(noFileMessage, MessageButtons::Ok, MessageIcon::Information);
            return;
        }
        m_fileName = selected.first()->text(0);
        break;
    }
    case ArchivePage: {
        // Indexes of the empty model mean nothing to fileModel, so the selection is read only when
        // the file model is the one shown.
        if (FileView1->model() == fileModel) {
            const QModelIndexList selected = FileView1->selectionModel()->selectedRows();
            if (!selected.isEmpty()) {
                const QModelIndex item = selected.first();
                // OK on a folder does nothing and keeps the dialog open; folders are entered by
                // double click.
                if (fileModel->isDir(item))
                    return;
                m_fileName = fileModel->filePath(item);
            }
        }
        break;
    }
    default:
        break;
    }
    closeDialog();
}

void OpenFrm::FileView1_DblClick(const QModelIndex &index)
{
    if (FileView1->model() != fileModel || !index.isValid())
        return;
    if (fileModel->isDir(index)) {
        // The browser enters the folder.
        setArchiveFolder(fileModel->filePath(index));
        return;
    }
    // Command1_Click reads the selection, so the double-clicked row is made the only selected one
    // first.
    FileView1->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Command1_Click();
}

void OpenFrm::Command4_Click(int index)
{
    setPointer(PointerShape::Busy);
    if (index == 1) {
        const QString chosen
            = ShowFileDialog(this, QStringLiteral("Apri file..."), QStringLiteral("qrl"), QString(),
                             QStringLiteral("Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*"), 1,
                             6148, QStringLiteral("Open"), QString());
        // An empty answer means that no file was chosen, and both labels then keep what they held.
        if (!chosen.isEmpty()) {
            setPathLabel(1, chosen);
            setPathLabel(0, QString());
        }
    } else {
        // Nothing is read from the picker after exec, and it ends with this block, so its choice
        // has to reach the dialog through the pointer given to it.
        FilesFromDiskFrm picker(this);
        picker.exec();
    }
    setPointer(PointerShape::Normal);
}

void OpenFrm::csHyperText1_Jump(const QString &key)
{
    if (key == QLatin1String("NEW")) {
        fpTabPro1->setCurrentIndex(FilePage);
    } else if (key == QLatin1String("OLD")) {
        // The link can be clicked even while the recent tab is disabled, so the state is tested
        // here and the user gets a message instead of an empty page.
        if (!fpTabPro1->isTabVisible(RecentPage) || !fpTabPro1->isTabEnabled(RecentPage)
            || ListView1->topLevelItemCount() == 0) {
            MsgBox(QStringLiteral("Non è stato caricato nessun file in precedenza."),
                   MessageButtons::Ok, MessageIcon::Information);
        } else {
            fpTabPro1->setCurrentIndex(RecentPage);
        }
    }
}

// The result depends on m_fileName alone. It stays empty until Command1_Click fills it, so Cancel,
// Esc and the close box give Rejected.
void OpenFrm::closeDialog()
{
    setPointer(PointerShape::Busy);
    // The window is hidden and not yet deleted, so without this the animation would go on running
    // unseen.
    AniGIF1->Stop();
    // Hidden only: the caller reads FileName and then deletes the dialog.
    QDialog::done(m_fileName.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

// Overridden because the base class would hide the dialog without stopping the animation or
// setting the busy pointer.
void OpenFrm::reject()
{
    // Esc is the cancel button.
    closeDialog();
}

void OpenFrm::closeEvent(QCloseEvent *event)
{
    // The close box hides the dialog like Cancel; only the caller unloads it.
    event->ignore();
    closeDialog();
}
