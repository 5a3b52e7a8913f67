/*
 * Runs the modal wizard that collects a respondent's data, options and report settings before a
 * questionnaire starts. The constructor builds the controls; the first show fills them and picks
 * the first page from m_pages, which therefore has to be set before that. Going forward checks the
 * page and asks the rules for the next one, while going back checks nothing. Report edits reach
 * m_reports as they are typed, whereas data and options stay in their controls until the start
 * button stores them. Cancelling goes through unload(), which rejects the dialog and schedules its
 * deletion.
 */
#include "WizardBeginTestFrm.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "Platform/forms/ThemePictures.h"
#include "Platform/forms/TypedGrid.h"
#include "core/CommonDialogs.h"
#include "core/DrawingHelpers.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "core/forms/SharedPopupMenus.h"
#include "core/forms/WindowHelpers.h"
#include "engine/ReportOutputs.h"
#include "reports/forms/ResultFormParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The message menu acts on the wizard's text control when its active form is 0.
constexpr int wizardForm = 0;
constexpr int buttonTop = 3840;
const QString forwardCaption = QStringLiteral("&Avanti -->");
// The caption doubles as state: Command1_Click compares the button's text with this string to tell
// "start" from "go forward", so it must differ from forwardCaption.
const QString startCaption = QStringLiteral("Ini&zia");

QLabel *marker(QWidget *parent, int left, int top)
{
    auto *label = new QLabel(parent);
    label->setPixmap(ThemePicture(QStringLiteral("dialog-information")).pixmap(16, 16));
    PlaceTwips(label, left, top, 240, 240);
    return label;
}

// Delivers a Tab press straight to the widget, so its normal key handling moves the focus.
// sendEvent returns after delivery, which is why the event can live on the stack.
void sendTab(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

} // namespace

WizardBeginTestFrm::WizardBeginTestFrm(const Questionnaire &questionnaire,
                                       ReportOutputList &reports, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_questionnaire(questionnaire)
    , m_reports(reports)
{
    setObjectName(QStringLiteral("WizardBeginTestFrm"));
    setWindowTitle(QStringLiteral("Inizia..."));
    setModal(true);
    // The client area of the message window beside it: the button row and the title band end
    // at 7575 twips, and the window leaves as much room right of them (120 twips) as left of
    // the side picture and the separator.
    setFixedSize(twipsToPixels(7575 + 120), twipsToPixels(4335));

    Picture1 = MakeSidePicture(this, 2265, 3510);
    Picture1->setObjectName(QStringLiteral("Picture1"));

    fpTabProADO1 = new QStackedWidget(this);
    fpTabProADO1->setObjectName(QStringLiteral("fpTabProADO1"));
    PlaceTwips(fpTabProADO1, 2400, 560, 5160, 2955);
    // Eight page numbers share five panels: 0 to 2 have their own, report pages 3 to 6 all use
    // panel 3, and the ready page uses panel 4. ShowWizardPage relies on the panels being added in
    // this order.
    for (int i = 0; i < 5; ++i) {
        Picture3[i] = new QWidget;
        Picture3[i]->setObjectName(QStringLiteral("Picture3_%1").arg(i));
        fpTabProADO1->addWidget(Picture3[i]);
    }
    // The title band stands in front of the page container.
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    PlaceTwips(Picture2, 2520, 120, 5055, 495);
    Picture2->raise();

    buildMessagePage();
    buildUserDataPage();
    buildOptionsPage();
    buildReportPage();
    buildReadyPage();
    // The pages' texts in the dialogs' small font, so they fit their twips.
    for (QWidget *panel : Picture3) {
        // findChildren reaches the labels that exist at this moment, so this loop has to follow
        // the build methods. A label added to a panel later keeps its own font.
        for (QLabel *label : panel->findChildren<QLabel *>())
            UseSmallFont(label);
        for (QCheckBox *box : panel->findChildren<QCheckBox *>())
            UseSmallFont(box);
    }

    CSCmdBtn1 = new PictureButton(this);
    CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
    CSCmdBtn1->setCaption(QStringLiteral("Copia / Stampa"));
    CSCmdBtn1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    CSCmdBtn1->setBackColour(palette().color(QPalette::Button));
    PlaceTwips(CSCmdBtn1, 480, buttonTop, 1335, 375);
    // Its caption, wider in this face than the design's, shows whole: the button grows into the
    // margin at its left, keeping its right edge.
    const int captionWidth
        = CSCmdBtn1->fontMetrics().horizontalAdvance(CSCmdBtn1->text()) + twipsToPixels(180);
    // QRect::right() is left + width - 1, hence the + 1. With the button at x 32 and 89 wide, its
    // right is 120; a caption needing 100 moves x to 121 - 100 = 21, and the right stays 120.
    if (captionWidth > CSCmdBtn1->width())
        CSCmdBtn1->setGeometry(CSCmdBtn1->geometry().right() + 1 - captionWidth, CSCmdBtn1->y(),
                               captionWidth, CSCmdBtn1->height());
    CSCmdBtn1->hide();

    auto button = [this](const QString &caption, const char *name, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        PlaceTwips(b, left, buttonTop, 1335, 375);
        return b;
    };
    Command2 = button(QStringLiteral("A&nnulla"), "Command2", 1920);
    Command4 = button(QStringLiteral("&?"), "Command4", 3360);
    Command3 = button(QStringLiteral("<-- &Indietro"), "Command3", 4800);
    Command1 = button(forwardCaption, "Command1", 6240);
    Command1->setDefault(true);

    connect(Command1, &QPushButton::clicked, this, &WizardBeginTestFrm::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &WizardBeginTestFrm::Command3_Click);
    // The pointer is left busy after cancelling: neither this handler nor unload() sets it back.
    // showEvent is where the wizard returns it to normal.
    connect(Command2, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        unload();
    });
    connect(Command4, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    connect(CSCmdBtn1, &PictureButton::Click, this, &WizardBeginTestFrm::CSCmdBtn1_Click);
    // The signal belongs to the application and reports focus moves in other windows too, so the
    // slot filters by window and the destructor disconnects it.
    connect(qApp, &QApplication::focusChanged, this, &WizardBeginTestFrm::focusChanged);

    setTabOrder(Command2, Command4);
    setTabOrder(Command4, Command3);
    setTabOrder(Command3, Command1);

    // The shared menus may not exist. When they do, they are given this wizard's text control, and
    // the destructor has to take it back.
    if (SharedPopupMenus *menus = AppSharedPopupMenus())
        menus->setMessageTarget(wizardForm, TXTextControl1);
}

WizardBeginTestFrm::~WizardBeginTestFrm()
{
    // Deleting the child widgets below moves the focus, and the application would call
    // focusChanged on a wizard that is no longer whole.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The text control is about to be deleted with the other children, so the shared menus must
    // not go on pointing at it.
    if (SharedPopupMenus *menus = AppSharedPopupMenus())
        menus->setMessageTarget(wizardForm, nullptr);
}

QWidget *WizardBeginTestFrm::pageCaption(QWidget *panel, const QString &text)
{
    marker(panel, 30, 60);
    auto *caption = new QLabel(text, panel);
    caption->setWordWrap(true);
    PlaceTwips(caption, 330, 30, 4800, 600);
    return caption;
}

void WizardBeginTestFrm::buildMessagePage()
{
    TXTextControl1 = new RichTextControl(Picture3[0]);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    TXTextControl1->SetScrollBars(RichTextControl::Vertical);
    TXTextControl1->setFrameShape(QFrame::NoFrame);
    PlaceTwips(TXTextControl1, 45, 45, 5025, 2850);
    connect(TXTextControl1, &RichTextControl::Error, this,
            [](int number, const QString &description, bool *suppress) {
                // The suppress flag is set before the error number is looked at, so it holds for
                // both outcomes: an invalid format passes without a word, other errors are shown
                // in the wizard's own message box.
                if (suppress)
                    *suppress = true;
                if (number == RichTextDocument::ErrorInvalidFormat)
                    return;
                NormalPointerScope normal;
                MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
            });
}

void WizardBeginTestFrm::buildUserDataPage()
{
    pageCaption(Picture3[1],
                QStringLiteral("Prima di iniziare lo svolgimento del questionario, "
                               "è necessario specificare i seguenti dati:"));
    fpSpread1 = new TypedGrid(Picture3[1]);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setColumnCount(2);
    fpSpread1->horizontalHeader()->hide();
    fpSpread1->verticalHeader()->hide();
    fpSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With Qt's own Tab navigation off, Tab leaves the grid for the next control and does not walk
    // through the cells.
    fpSpread1->setTabKeyNavigation(false);
    fpSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpSpread1->verticalHeader()->setDefaultSectionSize(twipsToPixels(330));
    UseSmallFont(fpSpread1);
    PlaceTwips(fpSpread1, 30, 720, 4935, 1875);
    fpSpread1->installEventFilter(this);
    // Enter in the last row goes to the forward button, so the respondent can finish the data and
    // move on without the mouse.
    connect(fpSpread1, &TypedGrid::EnterInLastRow, this, [this] { Command1->setFocus(); });
}

void WizardBeginTestFrm::buildOptionsPage()
{
    QWidget *panel = Picture3[2];
    pageCaption(panel,
                QStringLiteral("Prima di iniziare lo svolgimento del questionario, è "
                               "necessario specificare le seguenti opzioni:"));
    Label1[2] = new QLabel(QStringLiteral("Domande da utilizzare:"), panel);
    Label1[3] = new QLabel(QStringLiteral("Errori permessi:"), panel);
    Label1[4] = new QLabel(QStringLiteral("Suggerimenti permessi:"), panel);
    // The boxes are, by index, the number of questions, the selection list, the errors and the
    // hints. Only the selection list cannot be typed into, so it is the one without a line edit,
    // which later code uses to tell it apart.
    for (int i = 0; i < 4; ++i) {
        Combo1[i] = new QComboBox(panel);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setEditable(i != 1);
        Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
        // Typing completes nothing: a typed "1" stays 1, never the entry "10".
        if (Combo1[i]->isEditable())
            Combo1[i]->setCompleter(nullptr);
        // Hidden is more than a starting look. SetUpOptionsPage shows the boxes the questionnaire
        // leaves open, and optionsState and FocusWizardPage read isHidden() to learn which ones
        // those are.
        Combo1[i]->hide();
        Combo1[i]->installEventFilter(this);
        // In an editable box the key presses can arrive at the inner line edit, so the filter is
        // put on both.
        if (Combo1[i]->lineEdit())
            Combo1[i]->lineEdit()->installEventFilter(this);
    }
    Combo1[0]->addItems(QuestionsBoxEntries());
    Combo1[2]->addItems(LimitBoxEntries());
    Combo1[3]->addItems(LimitBoxEntries());
    for (int i = 2; i <= 4; ++i) {
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->hide();
    }
    Label1[5] = new QLabel(panel);
    Label1[5]->setObjectName(QStringLiteral("Label1_5"));
    Label1[5]->setWordWrap(true);
    Label1[5]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(Label1[5], 600, 2280, 4335, 600); // three lines of the small font
    ExplanationIcon = marker(panel, 240, 2280);
    ExplanationIcon->setObjectName(QStringLiteral("Image1_2"));
    ExplanationIcon->hide();
    // activated comes from the user's choice, not from setCurrentIndex, so clearing the list
    // during set-up shows no description. The entry is translated first, because the list leaves
    // out unnamed and hidden selections.
    connect(Combo1[1], &QComboBox::activated, this, [this](int entry) {
        const int index = selectionIndexOf(entry);
        Label1[5]->setText(m_questionnaire.Selections.value(index).Description);
        ExplanationIcon->show();
    });
}

void WizardBeginTestFrm::buildReportPage()
{
    QWidget *panel = Picture3[3];
    pageCaption(panel,
                QStringLiteral("Prima di iniziare lo svolgimento del questionario, è "
                               "necessario impostare il file di rapporto:"));
    Label1[8] = new QLabel(QStringLiteral("Cartella:"), panel);
    PlaceTwips(Label1[8], 240, 740, 840, 285);
    Label1[9] = new QLabel(QStringLiteral("Nome:"), panel);
    PlaceTwips(Label1[9], 240, 1100, 840, 285);
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(panel);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        PlaceTwips(Text1[i], 1080, 720 + 360 * i, 3375, 285);
        Text1[i]->installEventFilter(this);
        Command5[i] = new QPushButton(QStringLiteral("..."), panel);
        Command5[i]->setObjectName(QStringLiteral("Command5_%1").arg(i));
        Command5[i]->setAutoDefault(false);
        PlaceTwips(Command5[i], 4515, 720 + 360 * i, 285, 285);
    }
    Label1[8]->setObjectName(QStringLiteral("Label1_8"));
    Label1[9]->setObjectName(QStringLiteral("Label1_9"));
    Check1 = new QCheckBox(QStringLiteral("Non creare il file di rapporto"), panel);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 1080, 1560, 3700, 285);
    marker(panel, 240, 2280);
    auto *note = new QLabel(QStringLiteral("Il rapporto consiste in un file contenente le "
                                           "risposte date ed altre informazioni utili."),
                            panel);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(note, 600, 2280, 4335, 495);

    // textChanged also fires for setText, so a folder picked with the "..." button is stored by
    // the same path as a typed one. reportIndex() gives 0 while the page is being filled, and then
    // nothing is written.
    connect(Text1[0], &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const int r = reportIndex())
            m_reports.Outputs[r].Folder = text;
    });
    connect(Text1[1], &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const int r = reportIndex())
            m_reports.Outputs[r].FileName = text;
    });
    // clicked is raised by the user and not by setChecked, so FillReportPage can set the tick
    // without writing to the report.
    connect(Check1, &QCheckBox::clicked, this, [this](bool ticked) {
        if (const int r = reportIndex()) {
            m_reports.Outputs[r].DoNotCreate = ticked;
            enableReportBoxes(!ticked);
        }
    });
    connect(Command5[0], &QPushButton::clicked, this, [this] {
        const QString folder = BrowseForFolder(
            this, QStringLiteral("\rSeleziona la cartella nella quale creare il file di rapporto:"),
            Text1[0]->text());
        // An empty answer keeps the folder already entered.
        if (!folder.isEmpty())
            Text1[0]->setText(folder);
    });
    connect(Command5[1], &QPushButton::clicked, this, [this] {
        InputRequest request;
        request.prompt = QStringLiteral("Inserisci il nome del file di rapporto (senza percorso):");
        request.title = QStringLiteral("Nome file...");
        request.defaultText = Text1[1]->text();
        const std::optional<QString> answer = messageService().input(request);
        // A cancelled or empty answer keeps the present name. The new name is not checked here;
        // that happens when the page is left.
        if (answer && !answer->isEmpty())
            Text1[1]->setText(*answer);
    });
}

void WizardBeginTestFrm::buildReadyPage()
{
    QWidget *panel = Picture3[4];
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("ReadyPicture"));
    picture->setPixmap(ThemePicture(QStringLiteral("media-playback-start")).pixmap(48, 48));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setGeometry(60, 60, 48, 48); // pixels, beside the texts
    auto *ready = new QLabel(
        QStringLiteral("Il programma è pronto per iniziare lo svolgimento del questionario."),
        panel);
    ready->setWordWrap(true);
    PlaceTwips(ready, 1740, 900, 3300, 600);
    auto *press = new QLabel(
        QStringLiteral("Premi il pulsante Inizia o il tasto Invio per iniziare."), panel);
    press->setWordWrap(true);
    PlaceTwips(press, 1740, 1560, 3300, 600);
}

// Turns a row of the selection list into an index of Selections. A row outside the list, including
// -1 for "none chosen", gives -1.
int WizardBeginTestFrm::selectionIndexOf(int entry) const
{
    return m_selectionIndexes.value(entry, -1);
}

// Finds the output that edits on the current page belong to. 0 stands for "write nothing": it is
// returned off the report pages, while m_filling is set, and when the lookup gives no usable
// index. Page 5, for instance, looks up kind 2.
int WizardBeginTestFrm::reportIndex() const
{
    if (m_currentPage < 3 || m_currentPage > 6 || m_filling)
        return 0;
    const int r = FindReportOutput(m_reports, m_currentPage - 3);
    return r > 0 && r < m_reports.Outputs.size() ? r : 0;
}

void WizardBeginTestFrm::load()
{
    m_loaded = true;
    CenterForm(this);
    const QString message = m_questionnaire.QuestionnaireTexts.StartMessage();
    if (!message.isEmpty())
        LoadMessageText(message);
    if (m_questionnaire.UserDataFields.upper() > 0)
        FillUserDataGrid();
    SetUpOptionsPage();
    // Asking from -1 lets the first offered page win. With no page offered this is the ready page,
    // and the member NextWizardPage has then already put the start caption on the button.
    m_currentPage = NextWizardPage(-1);
    ShowWizardPage(m_currentPage);
    // This has to come after NextWizardPage, which enables the Back button on each call; there is
    // nothing before the first page.
    Command3->setEnabled(false);
}

// Tries the text as RTF first and inserts it as plain text only when the document says it is not
// RTF. After another kind of failure no second attempt is made. The caret goes to the start in
// each case.
void WizardBeginTestFrm::LoadMessageText(const QString &text)
{
    RichTextDocument *document = TXTextControl1->document();
    if (!document->SetRTFText(text) && document->LastError() == RichTextDocument::ErrorNotRtf)
        document->SetText(text);
    document->SetSelStart(0);
}

void WizardBeginTestFrm::FillUserDataGrid()
{
    const auto tabbed = [](std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list.append(QString::fromUtf8(name));
        return list.join(u'\t');
    };
    GridCalendarTexts texts;
    texts.shortDays = tabbed({"Dom", "Lun", "Mar", "Mer", "Gio", "Ven", "Sab"});
    texts.longDays
        = tabbed({"Domenica", "Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato"});
    texts.shortMonths = tabbed(
        {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"});
    texts.longMonths = tabbed({"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                               "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"});
    texts.okCaption = QStringLiteral("&Ok");
    texts.cancelCaption = QStringLiteral("&Annulla");
    fpSpread1->setCalendarTexts(texts);

    const BoundedArray<UserDataField> &fields = m_questionnaire.UserDataFields;
    const int rows = fields.upper();
    fpSpread1->setRowCount(rows);
    const QFontMetrics metrics(fpSpread1->font());
    int longest = 0;
    // Fields count from 1 and grid rows from 0, so field j sits in row j - 1. checkCurrentPage and
    // StoreWizardResults depend on the same shift.
    for (int j = 1; j <= rows; ++j) {
        const UserDataField &field = fields[j];
        auto *label = new QTableWidgetItem(UserDataLabel(field.Name));
        // Enabled is the one flag left, so a label cell can be neither edited nor selected.
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(palette().color(QPalette::Button));
        fpSpread1->setItem(j - 1, 0, label);
        // The text is measured in pixels with 6 spare, then turned into twips, because
        // UserDataColumnWidths divides the grid in twips. The widest label decides for the whole
        // column.
        longest = qMax(longest, pixelsToTwips(metrics.horizontalAdvance(label->text()) + 6));
        fpSpread1->setCellType(j - 1, 1, UserDataCellType(field));
        if (UserDataDefaultIsDisplayText(field.FieldType))
            fpSpread1->setCellText(j - 1, 1, field.DefaultValue);
        else
            fpSpread1->setCellValue(j - 1, 1, field.DefaultValue);
    }
    const UserDataColumns columns = UserDataColumnWidths(longest);
    fpSpread1->setColumnWidth(0, twipsToPixels(columns.label));
    fpSpread1->setColumnWidth(1, twipsToPixels(columns.value));
    FitLastGridColumn(fpSpread1);
}

void WizardBeginTestFrm::SetUpOptionsPage()
{
    Combo1[0]->setCurrentIndex(0);
    Combo1[2]->setCurrentIndex(0);
    Combo1[3]->setCurrentIndex(0);
    const QuestionnaireOptions &options = m_questionnaire.QuestionnaireOptions;
    const OptionsLayout layout
        = LayOutOptionsPage(options.QuestionsToPresent, options.MaxErrors, options.MaxHints);
    const auto place = [](QLabel *label, QComboBox *box, const OptionRow &row) {
        PlaceTwips(label, 240, row.labelTop, 2000, 285);
        PlaceTwips(box, 2280, row.boxTop, 2655, 315);
        label->show();
        box->show();
    };
    if (layout.questions.shown) {
        QComboBox *box = layout.selectionList ? Combo1[1] : Combo1[0];
        if (layout.selectionList) {
            for (const OfferedSelection &offered : OfferedSelections(m_questionnaire.Selections)) {
                Combo1[1]->addItem(offered.name, offered.index);
                // m_selectionIndexes runs parallel to the list's rows: row n of the box is element
                // n here. Filling both in one loop keeps selectionIndexOf right, so an entry added
                // elsewhere would need its index too.
                m_selectionIndexes.append(offered.index);
            }
            // Qt selects the first item added to an empty box. Undoing that leaves the row at -1,
            // so CheckOptionsPage insists on a deliberate choice.
            Combo1[1]->setCurrentIndex(-1);
        }
        place(Label1[2], box, layout.questions);
    }
    if (layout.errors.shown)
        place(Label1[3], Combo1[2], layout.errors);
    if (layout.hints.shown)
        place(Label1[4], Combo1[3], layout.hints);
}

void WizardBeginTestFrm::FillReportPage(int kind)
{
    const int r = FindReportOutput(m_reports, kind);
    // A copy, so the lines below read the stored settings whatever the controls do. An index
    // outside the list gives a default ReportOutput.
    const ReportOutput output = m_reports.Outputs.value(r);
    // Loading stored texts is not an edit. While the flag is set reportIndex() returns 0, and the
    // textChanged handlers leave m_reports alone; it must be cleared again or later typing would
    // be lost.
    m_filling = true;
    Text1[0]->setText(output.Folder);
    Text1[1]->setText(output.FileName);
    m_filling = false;
    const bool editable[2] = {output.FolderEditable, output.NameEditable};
    for (int i = 0; i < 2; ++i) {
        // A fixed box is made read-only, not disabled, and the difference counts: CheckReportPage
        // skips disabled boxes but still wants text in a read-only one. Disabling is kept for a
        // report that is not to be created.
        Text1[i]->setReadOnly(!editable[i]);
        Text1[i]->setFocusPolicy(editable[i] ? Qt::StrongFocus : Qt::NoFocus);
        Text1[i]->setCursor(editable[i] ? Qt::IBeamCursor : Qt::ArrowCursor);
        QPalette colours = Text1[i]->palette();
        colours.setColor(QPalette::Base,
                         editable[i] ? QColor(Qt::white) : QColor(0xc0, 0xc0, 0xc0));
        Text1[i]->setPalette(colours);
        Command5[i]->setVisible(editable[i]);
    }
    Check1->setVisible(output.AllowSkip);
    Check1->setChecked(output.DoNotCreate);
    // setChecked does not raise clicked, so the boxes have to be brought into line with the tick
    // by hand.
    enableReportBoxes(!output.DoNotCreate);
}

void WizardBeginTestFrm::enableReportBoxes(bool enabled)
{
    for (int i = 0; i < 2; ++i) {
        Text1[i]->setEnabled(enabled);
        Command5[i]->setEnabled(enabled);
    }
    for (QLabel *label : {Label1[8], Label1[9]}) {
        label->setEnabled(enabled);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, enabled ? QColor(Qt::black) : QColor(Qt::darkGray));
        label->setPalette(colours);
    }
}

// Adds the button states to the free function of the same name, which the leading :: selects. The
// caption changes only on reaching the ready page; PreviousWizardPage puts it back.
int WizardBeginTestFrm::NextWizardPage(int page)
{
    const int next = ::NextWizardPage(m_pages, page);
    if (next == WizardReadyPage)
        Command1->setText(startCaption);
    Command3->setEnabled(true);
    return next;
}

int WizardBeginTestFrm::PreviousWizardPage(int page, bool checkFurther)
{
    const int previous = ::PreviousWizardPage(m_pages, page);
    // The inner call looks one page further back to decide whether Back stays enabled, and its
    // else branch restores the forward caption. With pages 1 and 3 offered, going back from 7
    // gives 3; the inner call finds 1, so Back stays on. Going back from 3 gives 1, the inner call
    // finds -1, and Back goes off.
    if (checkFurther)
        Command3->setEnabled(PreviousWizardPage(previous, false) >= 0);
    else
        Command1->setText(forwardCaption);
    return previous;
}

// Brings the window in line with a page number: contents, title band, panel, copy button, then
// focus. The callers in this code have already put the same number in m_currentPage.
void WizardBeginTestFrm::ShowWizardPage(int page)
{
    if (page == 1 && fpSpread1->rowCount() > 0)
        fpSpread1->setCurrentCell(0, 1);
    if (page >= 3 && page <= 6) {
        m_currentPage = page;
        // The report pages share one set of controls, so they are refilled from m_reports on each
        // visit. Edits survive because they were stored as they were typed.
        FillReportPage(page - 3);
    }
    QImage band(Picture2->size(), QImage::Format_RGB32);
    QFont bandFont(QStringLiteral("Times New Roman"));
    bandFont.setBold(true);
    bandFont.setItalic(true);
    bandFont.setPointSizeF(20.25);
    DrawTitleBand(band, WizardPageTitle(page), bandFont, palette().color(QPalette::Button));
    Picture2->setPixmap(QPixmap::fromImage(band));
    int panel = 0;
    if (page >= 0 && page <= 2)
        panel = page;
    else if (page >= 3 && page <= 6)
        panel = 3;
    else if (page == WizardReadyPage)
        panel = 4;
    fpTabProADO1->setCurrentIndex(panel);
    CSCmdBtn1->setVisible(page == 0);
    // The focus comes last, once the page's panel is the current one in the stack.
    FocusWizardPage(page);
}

void WizardBeginTestFrm::FocusWizardPage(int page)
{
    switch (page) {
    case 0:
    case WizardReadyPage:
        Command1->setFocus();
        break;
    case 1:
        fpSpread1->setFocus();
        break;
    case 2:
        // Takes the first box on offer in index order. The questions box and the selection list
        // share a row and are not shown together, so the order follows the rows from top to
        // bottom.
        for (QComboBox *box : Combo1) {
            if (!box->isHidden()) {
                box->setFocus();
                break;
            }
        }
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // The folder box ends with the focus when both boxes can be edited.
        for (int i : {1, 0}) {
            if (!Text1[i]->isReadOnly() && Text1[i]->isEnabled())
                Text1[i]->setFocus();
        }
        break;
    default:
        break;
    }
}

OptionsPageState WizardBeginTestFrm::optionsState() const
{
    OptionsPageState state;
    // isHidden() reports a box that was itself hidden, not one whose panel is off screen.
    // StoreWizardResults reads this state from the ready page, where isVisible() would be false
    // for the options.
    state.questionsShown = !Combo1[0]->isHidden();
    // Typing into an editable box can leave currentIndex at 0, so the text is compared as well:
    // "Tutte" is the first entry, a typed 12 over it is not.
    state.questionsFirstEntry
        = Combo1[0]->currentIndex() == 0 && Combo1[0]->currentText() == Combo1[0]->itemText(0);
    state.questionsText = Combo1[0]->currentText();
    state.selectionShown = !Combo1[1]->isHidden();
    state.selectionEntry = Combo1[1]->currentIndex();
    return state;
}

// Gathers the current page's contents, lets the matching rule judge them, and on failure shows the
// message and moves the focus to the control at fault. Pages 0 and 7 have no rule and pass. True
// means the page may be left.
bool WizardBeginTestFrm::checkCurrentPage()
{
    std::optional<WizardCheckFailure> failure;
    if (m_currentPage == 1) {
        QStringList values;
        // One text per row, in row order, gives the list CheckUserDataPage expects: values[i - 1]
        // for field i.
        for (int row = 0; row < fpSpread1->rowCount(); ++row)
            values.append(fpSpread1->cellText(row, 1));
        failure = CheckUserDataPage(m_questionnaire.UserDataFields, values);
    } else if (m_currentPage == 2) {
        failure = CheckOptionsPage(optionsState(), m_questionnaire.QuestionCount);
    } else if (m_currentPage >= 3 && m_currentPage <= 6) {
        const ReportOutput output = m_reports.Outputs.value(reportIndex());
        // The enabled state carries the "do not create" tick into the check: with it set both
        // boxes are disabled and may stay blank. A name fixed in the questionnaire's settings is
        // passed as locked and so is not tested for a path.
        failure = CheckReportPage({Text1[0]->isEnabled(), Text1[0]->text(), Text1[1]->isEnabled(),
                                   !output.NameEditable, Text1[1]->text()});
    }
    if (!failure)
        return true;
    {
        NormalPointerScope normal;
        MsgBox(failure->message, MessageButtons::Ok, MessageIcon::Information);
    }
    switch (failure->focus) {
    case WizardFocus::GridCell:
        // The failure counts rows from 1, the grid from 0; column 1 holds the values. A failure in
        // field 3 selects cell (2, 1).
        fpSpread1->setCurrentCell(failure->row - 1, 1);
        fpSpread1->setFocus();
        break;
    case WizardFocus::QuestionsBox:
        Combo1[0]->setFocus();
        break;
    case WizardFocus::SelectionList:
        Combo1[1]->setFocus();
        break;
    case WizardFocus::FolderBox:
        Text1[0]->setFocus();
        break;
    case WizardFocus::NameBox:
        Text1[1]->setFocus();
        break;
    case WizardFocus::None:
        break;
    }
    return false;
}

void WizardBeginTestFrm::Command1_Click()
{
    if (Command1->text() == startCaption) {
        setPointer(PointerShape::Busy);
        // The results are stored before done() ends the modal loop, so they are ready when exec()
        // returns. This path does not go through unload(): the accepted wizard is not scheduled
        // for deletion here.
        StoreWizardResults();
        m_okPressed = true;
        QDialog::done(QDialog::Accepted);
        return;
    }
    // An open cell editor hands its text to the grid before the page is checked.
    if (m_currentPage == 1)
        fpSpread1->commitOpenEditor();
    if (!checkCurrentPage())
        return;
    // The current page is updated before the new one is shown, since reportIndex() works from it.
    m_currentPage = NextWizardPage(m_currentPage);
    ShowWizardPage(m_currentPage);
}

void WizardBeginTestFrm::Command3_Click()
{
    // No check on the way back, so a half-filled page can be left. The true argument also brings
    // the Back and forward buttons up to date.
    m_currentPage = PreviousWizardPage(m_currentPage, true);
    ShowWizardPage(m_currentPage);
}

void WizardBeginTestFrm::StoreWizardResults()
{
    BoundedArray<QString> &values = m_reports.UserDataValues;
    for (int i = 1; i <= m_questionnaire.UserDataFields.upper(); ++i) {
        // Entries the report list has no place for are skipped; the array is not enlarged.
        if (values.contains(i))
            values[i] = fpSpread1->cellText(i - 1, 1);
    }
    const QuestionnaireOptions &options = m_questionnaire.QuestionnaireOptions;
    const OptionsPageState state = optionsState();
    // The count is written when the respondent could set it or has chosen a selection; otherwise
    // m_numQuestions keeps its value. "Tutte" with 40 questions stores 40, while a chosen row that
    // stands for Selections index 3 stores 3.
    if (options.QuestionsToPresent == -2 || state.selectionEntry >= 0)
        m_numQuestions = WizardNumQuestions(options.QuestionsToPresent, state,
                                            selectionIndexOf(state.selectionEntry),
                                            m_questionnaire.QuestionCount);
    const auto firstEntry = [](const QComboBox *box) {
        return box->currentIndex() == 0 && box->currentText() == box->itemText(0);
    };
    // Limits the respondent was not asked about keep the values their members already have.
    // "Illimitati" stores -1, a typed 3 stores 3, and an emptied box stores 0.
    if (options.MaxHints == -2)
        m_numHints
            = WizardLimitChoice(options.MaxHints, firstEntry(Combo1[3]), Combo1[3]->currentText());
    if (options.MaxErrors == -2)
        m_numErrors
            = WizardLimitChoice(options.MaxErrors, firstEntry(Combo1[2]), Combo1[2]->currentText());
}

void WizardBeginTestFrm::CSCmdBtn1_Click()
{
    // The click that opens the menu leaves the button in state 1, and as long as that lasts a
    // further click does nothing.
    if (CSCmdBtn1->state() == 1)
        return;
    if (SharedPopupMenus *menus = AppSharedPopupMenus()) {
        // The menu item names what will be copied, so the caption is chosen from the selection at
        // the moment of opening.
        menus->setMessageCopyCaption(TXTextControl1->document()->SelLength() > 0
                                         ? QStringLiteral("&Copia selezione")
                                         : QStringLiteral("&Copia"));
        menus->setActiveForm(wizardForm);
        // The menu opens just below the button and slightly to its left. Both numbers are relative
        // to the dialog, and mapToGlobal turns them into screen coordinates.
        const QPoint at(CSCmdBtn1->x() - twipsToPixels(40),
                        CSCmdBtn1->y() + CSCmdBtn1->height() + twipsToPixels(40));
        menus->popupMessageMenu(mapToGlobal(at));
    }
    CSCmdBtn1->setState(1);
}

void WizardBeginTestFrm::showEvent(QShowEvent *event)
{
    // A window can be shown more than once, but filling it again would append the selections a
    // second time and throw away the answers.
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
    // load() set the focus while the window was still hidden; it is set again now that the dialog
    // is being shown.
    FocusWizardPage(m_currentPage);
}

void WizardBeginTestFrm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    if (m_currentPage == 0)
        DrawBevelAround(painter, this, TXTextControl1);
    // The grey line and the white one 15 twips below it, one pixel at 96 dpi, make an engraved
    // separator above the buttons.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(twipsToPixels(120), twipsToPixels(3720), twipsToPixels(7560),
                     twipsToPixels(3720));
    painter.setPen(Qt::white);
    painter.drawLine(twipsToPixels(120), twipsToPixels(3735), twipsToPixels(7560),
                     twipsToPixels(3735));
}

// Qt sends Esc here. Taking the same way as the Cancel button makes sure the wizard is also
// scheduled for deletion.
void WizardBeginTestFrm::reject()
{
    setPointer(PointerShape::Busy);
    unload();
}

void WizardBeginTestFrm::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A close that arrives after unload() has run must not turn the pointer busy again.
    if (!m_unloaded) {
        setPointer(PointerShape::Busy);
        unload();
    }
}

void WizardBeginTestFrm::unload()
{
    if (m_unloaded)
        return;
    // The flag goes up before done(), so a close or reject raised on the way finds it set and the
    // shutdown runs once. deleteLater() waits for the event loop, which lets the button's click
    // handler finish on a living object. Code that keeps a pointer to the wizard past a cancel
    // needs one that notices the deletion.
    m_unloaded = true;
    m_okPressed = false;
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

void WizardBeginTestFrm::focusChanged(QWidget *, QWidget *now)
{
    // The signal covers the whole application, and now is null when the focus leaves it.
    if (!now || now->window() != this)
        return;
    // While a field that takes Enter itself has the focus, Enter stays in it.
    bool field = false;
    // The walk up the parents lets an inner widget count as its field: the editor of a grid cell
    // ends at fpSpread1, the line edit of an option box at its combo box. It stops at the dialog.
    for (QWidget *w = now; w && w != this; w = w->parentWidget()) {
        if (w == fpSpread1 || w == Text1[0] || w == Text1[1]
            || std::find(Combo1.begin(), Combo1.end(), w) != Combo1.end()) {
            field = true;
            break;
        }
    }
    if (field) {
        // With the default taken away, Enter in a field cannot press the forward button. It comes
        // back when the focus reaches something that is neither a field nor a push button; push
        // buttons are left alone because Qt makes an auto-default button the default while it has
        // the focus.
        Command1->setDefault(false);
    } else if (!qobject_cast<QPushButton *>(now)) {
        Command1->setDefault(true);
    }
    // The explanation of an option box.
    if (now == Combo1[0] || now == Combo1[2] || now == Combo1[3]
        || (now->parentWidget()
            && (now->parentWidget() == Combo1[0] || now->parentWidget() == Combo1[2]
                || now->parentWidget() == Combo1[3]))) {
        // The focus can be reported on the box itself or on its line edit. When the first cast
        // fails, the parent is the box.
        QComboBox *box = qobject_cast<QComboBox *>(now);
        if (!box)
            box = qobject_cast<QComboBox *>(now->parentWidget());
        if (box == Combo1[0])
            Label1[5]->setText(QStringLiteral("Specifica il numero di domande che devono essere "
                                              "utilizzate. Seleziona \"Tutte\" per utilizzare "
                                              "tutte le domande."));
        else if (box == Combo1[2])
            Label1[5]->setText(QStringLiteral("Specifica il numero massimo di errori che è "
                                              "possibile commettere prima che il questionario "
                                              "sia terminato."));
        else
            Label1[5]->setText(QStringLiteral("Specifica il numero massimo di suggerimenti che "
                                              "è possibile richiedere durante lo svolgimento "
                                              "del questionario."));
        ExplanationIcon->show();
    }
    // A locked report box passes the focus on; an open one selects its text.
    for (QLineEdit *box : Text1) {
        if (now == box) {
            if (box->isReadOnly())
                sendTab(box);
            else
                SelectAllText(box);
        }
    }
}

bool WizardBeginTestFrm::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(object, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    for (QLineEdit *box : Text1) {
        if (object == box && enter) {
            // Enter behaves like Tab in the report boxes. Returning true uses the key up, so it
            // does not travel on to the dialog.
            focusNextChild();
            return true;
        }
    }
    for (QComboBox *box : Combo1) {
        // Skips boxes that are neither the event's target nor the owner of the line edit it was
        // sent to.
        if (object != box && !(box->lineEdit() && object == box->lineEdit()))
            continue;
        QLineEdit *line = box->lineEdit();
        const QString text = box->currentText();
        // A paste types what the clipboard holds.
        const bool paste = key->matches(QKeySequence::Paste);
        // The key itself carries no useful text for a paste, so the clipboard stands in for it.
        // The modifiers are dropped for the same reason: with Ctrl still set, FilterOptionKey
        // would take the key as a shortcut before looking for digits. A clipboard holding "12a"
        // therefore beeps.
        const QString typed = paste ? QGuiApplication::clipboard()->text().trimmed() : key->text();
        const OptionKey action = FilterOptionKey(key->key(), typed, text, box->itemText(0),
                                                 line && line->hasSelectedText(),
                                                 paste ? Qt::NoModifier : key->modifiers());
        // The selection list is not typed into: only Enter moves on from it.
        if (!line && action != OptionKey::Tab)
            return QDialog::eventFilter(object, event);
        switch (action) {
        case OptionKey::Take:
            // Digits typed while the box shows its first entry ("Tutte", "Illimitati") replace
            // it, wherever the cursor stands in it.
            if (line && text == box->itemText(0) && !typed.isEmpty() && typed.at(0).isDigit())
                line->selectAll();
            // Passing the event on lets the box handle the key itself; the selection made above
            // means the first digit replaces the whole entry.
            return QDialog::eventFilter(object, event);
        case OptionKey::Beep:
            messageService().beep();
            // True keeps the refused key from reaching the box, so its text does not change.
            return true;
        case OptionKey::Tab:
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}
