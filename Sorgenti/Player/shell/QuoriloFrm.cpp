/*
 * Puts together the main window and joins its menus and tools to the program's commands. The
 * constructor registers the window in the shared places and creates menus, toolbar area, workspace
 * and status area. Load has to follow: it hosts the animation, progress bars and clocks in their
 * tools, makes the window the status bar's target, shows it and may open a questionnaire. Closing
 * passes through closeEvent, which asks for permission and then calls Unload to undo the
 * registrations; the destructor calls Unload too, and m_unloaded keeps the work from being done
 * twice.
 */
#include "QuoriloFrm.h"

#include "ExecuteCommand.h"
#include "ProgramCommandWindows.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/CaptionProgressBar.h"
#include "Platform/forms/ClockLabel.h"
#include "Platform/forms/CommandBarWidget.h"
#include "Platform/forms/RichTextControl.h"
#include "Platform/forms/ThemePictures.h"
#include "core/CommandEnabling.h"
#include "core/CommandIds.h"
#include "core/Environment.h"
#include "core/HelpContents.h"
#include "core/LockedMode.h"
#include "core/MainToolbarLayout.h"
#include "core/ProgramVersion.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/ShellHelpers.h"
#include "core/StartUp.h"
#include "core/WebAddresses.h"
#include "core/forms/WindowRegistry.h"
#include "question/forms/QuestionFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor. The window is owned elsewhere; this
// pointer only finds it.
QuoriloFrm *g_instance = nullptr;

// A tool of the stored toolbar layout. The layout always has it; should it ever go missing, the
// window is built without it and says so in the log instead of crashing at start.
CommandTool *layoutTool(CommandBar &bar, const QString &bandName, const QString &toolName)
{
    CommandBand *band = bar.band(bandName);
    // A missing band and a missing tool both end as nullptr, so callers test the result before
    // using it.
    CommandTool *tool = band ? band->tool(toolName) : nullptr;
    if (!tool)
        qWarning("The toolbar layout has no tool %s in band %s.", qPrintable(toolName),
                 qPrintable(bandName));
    return tool;
}

QFrame *horizontalLine(QWidget *parent, QPalette::ColorRole role)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // A plain child widget shows its parent's background; without the fill the role set below
    // would not be painted and the line would be invisible.
    line->setAutoFillBackground(true);
    line->setBackgroundRole(role);
    return line;
}

} // namespace

QuoriloFrm::QuoriloFrm(QWidget *parent)
    : QMainWindow(parent)
    , m_activeBar21(new CommandBar(this))
    , m_activeBar22(new CommandBar(this))
{
    setObjectName(QStringLiteral("QuoriloFrm"));
    g_instance = this;
    setMainWindow(this);
    // The question window sends its commands as plain numbers. The lambda captures nothing, so it
    // holds no pointer to this window and stays valid after the window is gone.
    QuestionFrm::setCommandHandler([](int id, const QString &param1, bool param2) {
        ExecuteCommand(CommandId(id), param1, param2);
    });
    // The window owns this object, while setCommandWindows receives a bare pointer; Unload
    // withdraws that pointer before the member is destroyed.
    m_commandWindows = std::make_unique<ProgramCommandWindows>(this);
    setCommandWindows(m_commandWindows.get());
    // Its icon is the application's, set by Main before the first window.
    setWindowTitle(ApplicationTitle());
    // Both bars are filled here, before buildToolbarArea and buildStatusArea wrap them in widgets.
    BuildMainToolbar(*m_activeBar21);
    BuildStatusToolbar(*m_activeBar22);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    // The order of these steps is the order on screen: each area appends itself to the column, so
    // the toolbar comes out above the workspace and the status area below it. The central widget
    // and its layout must already exist, as both area builders fetch them through centralWidget().
    buildMenus();
    buildToolbarArea();
    m_workspace = new QMdiArea(central);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    m_workspace->setBackground(palette().brush(QPalette::Dark));
    // The stretch of 1 gives the workspace the height that the toolbar and status areas leave
    // over.
    column->addWidget(m_workspace, 1);
    buildStatusArea();

    // Kept as a member because Picture2() hands it out by modifiable reference.
    m_picture2 = ToolbarBackgroundPicture();
}

QuoriloFrm::~QuoriloFrm()
{
    // Does nothing when closeEvent has already unloaded the window. A window deleted without being
    // closed is unregistered here, while its members and child widgets still exist.
    Unload();
    // Compared first, so that a window created later keeps its own registration.
    if (g_instance == this)
        g_instance = nullptr;
}

QuoriloFrm *QuoriloFrm::instance()
{
    return g_instance;
}

QAction *QuoriloFrm::addItem(QMenu *menu, const char16_t *name, const char16_t *caption,
                             const QKeySequence &shortcut)
{
    // The object name does double duty: it picks the picture from the table below and is the key
    // under which menuItem() later finds the item. Two items with the same name would leave only
    // the later one in m_menuItems.
    QAction *item = menu->addAction(QString::fromUtf16(caption));
    item->setObjectName(QString::fromUtf16(name));
    // Menu items that have a tool show its picture.
    static const QHash<QString, QString> pictures {
        {QStringLiteral("mnuF_Open"), QStringLiteral("document-open")},
        {QStringLiteral("mnuF_Save"), QStringLiteral("document-save")},
        {QStringLiteral("mnuF_SaveAs"), QStringLiteral("document-save-as")},
        {QStringLiteral("mnuF_PrintPreview"), QStringLiteral("document-print-preview")},
        {QStringLiteral("mnuF_Print"), QStringLiteral("document-print")},
        {QStringLiteral("mnuF_Exit"), QStringLiteral("system-log-out")},
        {QStringLiteral("mnuQ_Begin"), QStringLiteral("media-playback-start")},
        {QStringLiteral("mnuQ_Pause"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("mnuQ_Finish"), QStringLiteral("process-stop")},
        {QStringLiteral("mnuQ_Options"), QStringLiteral("document-properties")},
        {QStringLiteral("mnuH_Contents"), QStringLiteral("help-browser")},
    };
    // A name that is not in the table gives an empty string, and the item stays without an icon.
    if (const QString picture = pictures.value(item->objectName()); !picture.isEmpty())
        item->setIcon(ThemePicture(picture));
    item->setShortcut(shortcut);
    m_menuItems.insert(item->objectName(), item);
    return item;
}

void QuoriloFrm::buildMenus()
{
    // Connects an item to a command. The inner lambda copies id and param2, since it runs long
    // after buildMenus has returned and its locals are gone; the busy pointer lasts until the
    // command returns.
    auto command = [this](QAction *item, CommandId id, bool param2 = false) {
        connect(item, &QAction::triggered, this, [id, param2] {
            BusyPointerScope busy;
            ExecuteCommand(id, QString(), param2);
        });
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    command(addItem(file, u"mnuF_Open", u"&Apri..."), OpenQuestionnaireCommand, true);
    addItem(file, u"mnuF_Save", u"&Salva", QKeySequence(Qt::SHIFT | Qt::Key_F12))
        ->setEnabled(false);
    addItem(file, u"mnuF_SaveAs", u"Sa&lva con nome...", QKeySequence(Qt::Key_F12))
        ->setEnabled(false);
    command(addItem(file, u"mnuF_Close", u"&Chiudi"), CloseQuestionnaireCommand);
    file->addSeparator();
    command(addItem(file, u"mnuF_Options", u"Op&zioni..."), EnvironmentOptionsCommand);
    // Preview and print share PrintCommand; only the flag tells them apart, false for the preview
    // and true for printing.
    command(addItem(file, u"mnuF_PrintPreview", u"&Anteprima di stampa..."), PrintCommand, false);
    command(addItem(file, u"mnuF_Print", u"&Stampa..."), PrintCommand, true);
    file->addSeparator();
    command(addItem(file, u"mnuF_Exit", u"&Esci"), ExitCommand);

    QMenu *questionnaire = menuBar()->addMenu(QStringLiteral("&Questionario"));
    questionnaire->setObjectName(QStringLiteral("mnuQuestionnaire"));
    command(addItem(questionnaire, u"mnuQ_Begin", u"&Inizia...", QKeySequence(Qt::Key_F5)),
            BeginTestCommand);
    QAction *pause = addItem(questionnaire, u"mnuQ_Pause", u"&Pausa");
    // Replaces the caption given above, so the wording of this item comes from PauseItemText.
    pause->setText(PauseItemText());
    pause->setEnabled(false);
    addItem(questionnaire, u"mnuQ_Finish", u"&Termina", QKeySequence(Qt::SHIFT | Qt::Key_F5))
        ->setEnabled(false);
    questionnaire->addSeparator();
    command(addItem(questionnaire, u"mnuQ_Options", u"&Opzioni...",
                    QKeySequence(Qt::SHIFT | Qt::Key_F11)),
            QuestionnaireOptionsCommand);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // The help is one page: its search is the browser's own.
    connect(addItem(help, u"mnuH_Contents", u"&Sommario e indice"), &QAction::triggered, this,
            [] { ShowHelpContents(); });
    connect(addItem(help, u"mnuH_Search", u"&Cerca..."), &QAction::triggered, this,
            [] { ShowHelpContents(); });
    help->addSeparator();
    connect(addItem(help, u"mnuH_QuoriloonWeb", u"Quorilo sul &Web..."), &QAction::triggered, this,
            [this] {
                // The text names %1 twice; a single arg() fills both places with the title.
                showWebMessage(
                    QStringLiteral("%1 ora caricherà il tuo browser per connettersi ad Internet.\n"
                                   "Nel sito di %1 sono disponibili aggiornamenti, novità e molte "
                                   "altre informazioni.\n\nPremi il pulsante Ok per continuare.")
                        .arg(ApplicationTitle()));
            });
    connect(addItem(help, u"mnuH_Updates", u"&Aggiornamenti..."), &QAction::triggered, this,
            [this] {
                // The two-argument arg() fills %1 and %2 in one pass, so a percent sign and digit
                // inside the title would not be taken for a place to fill.
                showWebMessage(
                    QStringLiteral("%1 ora caricherà il tuo browser per connettersi ad Internet e "
                                   "verificare la disponibilità di un nuovo aggiornamento del "
                                   "programma.\nLa versione corrente che stai utilizzando è "
                                   "%2.\nPremi il pulsante Ok per continuare.")
                        .arg(ApplicationTitle(), ProgramVersionText()));
            });
    command(addItem(help, u"mnuH_Polverana", u"&Test gratuiti..."), OnlineArchiveCommand);
    help->addSeparator();
    command(addItem(help, u"mnuH_About", u"&Informazioni su..."), AboutCommand);
}

void QuoriloFrm::buildToolbarArea()
{
    auto *holder = new QWidget(centralWidget());
    holder->setObjectName(QStringLiteral("Picture6"));
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(horizontalLine(holder, QPalette::Mid)); // Line1
    m_toolbarWidget = new CommandBarWidget(m_activeBar21, holder);
    m_toolbarWidget->setObjectName(QStringLiteral("ActiveBar21"));
    box->addWidget(m_toolbarWidget);
    m_line2 = horizontalLine(holder, QPalette::Shadow);
    box->addWidget(m_line2);
    // The cast relies on the constructor having given the central widget a QVBoxLayout; another
    // layout type there would make it invalid.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(holder);

    // Belongs to the window and stays hidden until Load hands it to the animation tools. At 15
    // twips to the pixel its size comes to 81 by 75 pixels.
    AniGIF1 = new AnimatedPicture(this);
    AniGIF1->setObjectName(QStringLiteral("AniGIF1"));
    AniGIF1->setFixedSize(twipsToPixels(1215), twipsToPixels(1125));
    AniGIF1->hide();

    // Connected last, because onBandResize uses m_line2, which has to exist by then.
    connect(m_activeBar21, &CommandBar::toolClicked, this, &QuoriloFrm::onToolClick);
    connect(m_toolbarWidget, &CommandBarWidget::bandResized, this, &QuoriloFrm::onBandResize);
}

void QuoriloFrm::buildStatusArea()
{
    auto *holder = new QWidget(centralWidget());
    holder->setObjectName(QStringLiteral("Picture3"));
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(horizontalLine(holder, QPalette::Mid)); // Line3(0)
    box->addWidget(horizontalLine(holder, QPalette::Light)); // Line3(1)
    m_statusWidget = new CommandBarWidget(m_activeBar22, holder);
    m_statusWidget->setObjectName(QStringLiteral("ActiveBar22"));
    m_statusWidget->setIconSize(16);
    m_statusWidget->setCaptionsShown(false);
    box->addWidget(m_statusWidget);
    // The margins belong to the whole box, so they inset the two lines as well as the band.
    box->setContentsMargins(twipsToPixels(60), 0, twipsToPixels(60), twipsToPixels(30));
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(holder);

    // Index 0 and index 1 each get one bar and one clock, made here without a place on screen;
    // Load hosts them in the tools of barStatus.
    for (int i = 0; i < 2; ++i) {
        ProgressBar1[i] = new CaptionProgressBar(this);
        ProgressBar1[i]->setObjectName(QStringLiteral("ProgressBar1(%1)").arg(i));
        ProgressBar1[i]->hide();
        LabelExt1[i] = new ClockLabel(this);
        LabelExt1[i]->setObjectName(QStringLiteral("LabelExt1(%1)").arg(i));
        LabelExt1[i]->hide();
    }
    // The position in this array matches the index in LabelExt1, and Load must host the clocks in
    // the same pairing, or a clock would resize the other one's tool.
    const std::array<const char16_t *, 2> clockTools {u"QuestionnaireTime", u"QuestionTime"};
    for (int i = 0; i < 2; ++i) {
        // The array is captured by value because it is local to this method. The tool is looked up
        // at each resize, and its width is converted from pixels to twips; if the tool is missing,
        // the layout is still recalculated.
        connect(LabelExt1[i], &ClockLabel::resized, this, [this, i, clockTools](int width) {
            CommandBand *band = m_activeBar22->band(QStringLiteral("barStatus"));
            if (CommandTool *tool = band ? band->tool(QString::fromUtf16(clockTools[i])) : nullptr)
                tool->setWidthTwips(pixelsToTwips(width));
            m_activeBar22->RecalcLayout();
        });
    }
    connect(m_activeBar22, &CommandBar::toolClicked, this, &QuoriloFrm::onStatusToolClick);
}

void QuoriloFrm::Load(const QString &commandLine)
{
    setWindowTitle(ApplicationTitle());
    // One animation serves both bands: each has its own mnuAnimation tool, and both host the same
    // picture.
    for (const QString &band : {QStringLiteral("barMain"), QStringLiteral("barTest")}) {
        if (CommandTool *tool = layoutTool(*m_activeBar21, band, QStringLiteral("mnuAnimation")))
            tool->setHosted(AniGIF1);
    }
    m_activeBar21->RecalcLayout();
    if (!HideBackground)
        ApplyToolbarBackground(*this, true, palette().color(QPalette::Button));
    LoadLogoAnimation(*this);
    EnableQuestionnaireCommands(*this, AppQuestionnaire().data(), false);

    const auto statusTool = [this](const QString &name) {
        return layoutTool(*m_activeBar22, QStringLiteral("barStatus"), name);
    };
    if (CommandTool *message = statusTool(QStringLiteral("Message"))) {
        message->setHosted(ProgressBar1[0]);
        message->setExpanding(true);
    }
    if (CommandTool *fill = statusTool(QStringLiteral("FillOcx2"))) {
        fill->setHosted(ProgressBar1[1]);
        // Keep this equal to the fixed width given to ProgressBar1[1] below: one sizes the tool,
        // the other the bar hosted in it.
        fill->setWidthTwips(3500);
    }
    if (CommandTool *clock = statusTool(QStringLiteral("QuestionnaireTime")))
        clock->setHosted(LabelExt1[0]);
    if (CommandTool *clock = statusTool(QStringLiteral("QuestionTime")))
        clock->setHosted(LabelExt1[1]);
    ProgressBar1[1]->setFixedWidth(twipsToPixels(3500));
    m_activeBar22->RecalcLayout();
    AppStatusBar().setTarget(this);
    AppStatusBar().Reset();

    // Without a window manager (a bare kiosk session) nobody maximises: take the screen anyway.
    if (const QScreen *where = screen())
        setGeometry(where->availableGeometry());
    showMaximized();

    // One of three starts is taken. A refused command line only beeps and explains, without
    // opening a questionnaire or the welcome window; any other text that is not empty goes whole
    // to the open command; an empty one runs that command without a path, and only if
    // ShowWelcomeWindow is set.
    if (IsRefusedCommandLine(commandLine)) {
        messageService().beep();
        NormalPointerScope normal;
        MsgBox(RefusedCommandLineMessage(commandLine));
    } else if (!commandLine.isEmpty()) {
        ExecuteCommand(OpenQuestionnaireCommand, commandLine);
    } else if (ShowWelcomeWindow) {
        ExecuteCommand(OpenQuestionnaireCommand);
    }
    setPointer(PointerShape::Normal);
}

RichTextControl *QuoriloFrm::TXTextControl1()
{
    // Later calls return the same control. It is a child of the window, so Qt deletes it with the
    // window.
    if (m_textControl1)
        return m_textControl1;
    m_textControl1 = new RichTextControl(this);
    m_textControl1->setObjectName(QStringLiteral("TXTextControl1"));
    m_textControl1->hide();
    m_textControl1->resize(twipsToPixels(3500), twipsToPixels(3500));
    connect(m_textControl1, &RichTextControl::Error, this,
            [](int number, const QString &description, bool *suppress) {
                // 321 passes silently; every other error is told here, never by the control.
                if (number != 321) {
                    NormalPointerScope normal;
                    MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
                }
                if (suppress)
                    *suppress = true;
            });
    return m_textControl1;
}

QAction *QuoriloFrm::menuItem(const QString &name)
{
    static const QString child = QStringLiteral("QuestionFrm.");
    // The prefix sends the request on to the question window with the prefix cut off:
    // "QuestionFrm.mnuX" asks it for "mnuX". Without a question window the answer is nullptr, as
    // it is for a name unknown to m_menuItems.
    if (name.startsWith(child)) {
        const QuestionFrm *question = QuestionFrm::instance();
        return question ? question->menuItem(name.mid(child.size())) : nullptr;
    }
    return m_menuItems.value(name);
}

QString QuoriloFrm::caption() const
{
    return windowTitle();
}

void QuoriloFrm::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

bool QuoriloFrm::loadLogoAnimation(const QString &path)
{
    return AniGIF1->LoadFile(path);
}

void QuoriloFrm::setLogoRunning(bool running)
{
    if (running)
        AniGIF1->Start();
    else
        AniGIF1->Stop();
}

QWindow *QuoriloFrm::windowHandle()
{
    // The class name is needed: an unqualified call would come back to this method and recurse
    // without end. Qt returns nullptr while the widget has no native window.
    return QWidget::windowHandle();
}

void QuoriloFrm::setValue(int bar, int value)
{
    // at() checks the index, so a bar other than 0 or 1 throws instead of reading past the array.
    // The other bar accessors below work the same way.
    ProgressBar1.at(bar)->setValue(value);
}

int QuoriloFrm::value(int bar) const
{
    return ProgressBar1.at(bar)->value();
}

void QuoriloFrm::setCaption(int bar, const QString &caption)
{
    ProgressBar1.at(bar)->setCaption(caption);
}

QString QuoriloFrm::caption(int bar) const
{
    return ProgressBar1.at(bar)->caption();
}

void QuoriloFrm::setColours(int bar, const QColor &start, const QColor &end)
{
    ProgressBar1.at(bar)->setColours(start, end);
}

QColor QuoriloFrm::startColour(int bar) const
{
    return ProgressBar1.at(bar)->startColour();
}

QColor QuoriloFrm::endColour(int bar) const
{
    return ProgressBar1.at(bar)->endColour();
}

// Hides QWidget's repaint, so a call on a QuoriloFrm redraws bar 0 alone and neither the window
// nor bar 1.
void QuoriloFrm::repaint()
{
    // A long operation keeps the event loop busy: draw the bar now.
    ProgressBar1[0]->repaint();
}

void QuoriloFrm::onToolClick(CommandTool *tool)
{
    BusyPointerScope busy;
    // The tool's id is the command number, and the flag is true for each tool; a tool with the
    // PrintCommand id therefore acts like the print item, not the preview.
    ExecuteCommand(CommandId(tool->id()), QString(), true);
}

void QuoriloFrm::onStatusToolClick(CommandTool *tool)
{
    // Clicks on the other status tools are ignored, and this one does nothing without a question
    // window.
    if (tool->name() != u"InformationWindow")
        return;
    if (QuestionFrm *question = QuestionFrm::instance())
        question->reopenInformationWindow();
}

void QuoriloFrm::onBandResize()
{
    const CommandBand *main = m_activeBar21->band(QStringLiteral("barMain"));
    // The line under the toolbar is shown only with barMain; a missing band hides it as well.
    m_line2->setVisible(main && main->isVisible());
}

void QuoriloFrm::showWebMessage(const QString &text)
{
    // Cancel or closing the box ends here. The busy pointer starts only after the answer, so it
    // does not cover the time the message is open.
    if (MsgBox(text, MessageButtons::OkCancel, MessageIcon::Information) != MessageAnswer::Ok)
        return;
    BusyPointerScope busy;
    QString site = ProductSiteAddress();
    OpenLink(site);
}

void QuoriloFrm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Other changes, such as a new palette or font, arrive here too and must not move the object
    // windows.
    if (event->type() == QEvent::WindowStateChange)
        AppWindows().followMainWindow(isMinimized(), isMaximized());
}

bool QuoriloFrm::QueryUnload()
{
    // Every way of closing asks the open questionnaire's exit password, test or no test.
    const Questionnaire &open = AppQuestionnaire().data();
    const QString &password = open.QuestionnaireOptions.ExitPassword();
    // The prompt stands last in the condition, so it appears only when a questionnaire is open and
    // has a password. Only a failed prompt refuses the closing.
    if (!open.QuestionnairePath.isEmpty() && !password.isEmpty() && !PromptForPassword(password))
        return false;
    return true;
}

void QuoriloFrm::closeEvent(QCloseEvent *event)
{
    // The program's own password first, then the running test's confirmation.
    QuestionFrm *question = QuestionFrm::instance();
    // The tests run from left to right: a wrong password stops the closing before the question
    // window is asked. An unloaded window skips both questions, and setAccepted(m_unloaded) then
    // lets it close, while a refusal leaves the event ignored.
    if (m_unloaded || !QueryUnload() || (question && !question->QueryUnload())) {
        event->setAccepted(m_unloaded);
        return;
    }
    event->accept();
    Unload();
}

void QuoriloFrm::Unload()
{
    if (m_unloaded)
        return;
    // Set before the work starts, so a close event arriving while the steps below run does not
    // start them again.
    m_unloaded = true;
    BusyPointerScope busy;
    // The question window goes first, while the status bar, main window and command windows are
    // still registered.
    if (QuestionFrm *question = QuestionFrm::instance())
        question->unloadQuestionWindow();
    // Either reason is enough: the questionnaire's option, or a lock that is in force now whatever
    // the option says.
    if (AppQuestionnaire().data().QuestionnaireOptions.LockSystem != 0 || IsSystemLocked())
        SetSystemLock(*this, false);
    // This check and the two after it withdraw a registration only if it is still this window's
    // own, so a successor's is left alone. The cast gives the address of the StatusBandTarget
    // base, which is what the status bar holds.
    if (&AppStatusBar().target() == static_cast<StatusBandTarget *>(this))
        AppStatusBar().setTarget(nullptr);
    if (MainWindow() == this)
        setMainWindow(nullptr);
    if (&AppCommandWindows() == m_commandWindows.get())
        setCommandWindows(nullptr);
    // Left until the question window has been unloaded.
    EmptyTempFolder();
}
