/*
 * Builds the File, Questionnaire and Help menus, keeps each action in a table by object name, and
 * swaps the menus into the main window's menu bar and out again. buildMenus has to run first,
 * because applyOptions and the two refresh methods look actions up in m_items and use them
 * directly. A click travels from the action through a lambda to one handler set by
 * setCommandHandler. Enabled and visible states come from two places: the questionnaire's options
 * in applyOptions, and the question at the current position each time a menu is about to open.
 */
#include "QuestionFrm.h"

#include "Platform/Pointer.h"
#include "core/CommandIds.h"
#include "core/MainToolbarLayout.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// The question window's menus: built once, put into the main menu bar while the window lives,
// refreshed when opened.

namespace {

// One handler for the whole program, not one per window. The lambdas read it at the moment of the
// click, so it may be set after buildMenus; while it is null a click runs no command.
QuestionFrm::CommandHandler g_commandHandler = nullptr;

// Null when the run's current position gives a number outside Questions, which the refresh methods
// treat as "nothing allowed". The pointer refers into the questionnaire's own data, so it is
// fetched anew on each use and not kept.
const QuestionRecord *shownQuestion()
{
    const Questionnaire &qn = AppQuestionnaire().data();
    const int q = AppRunState().questionAt(AppRunState().CurrentPosition);
    return qn.Questions.contains(q) ? &qn.Questions[q] : nullptr;
}

} // namespace

void QuestionFrm::setCommandHandler(CommandHandler handler)
{
    g_commandHandler = handler;
}

void QuestionFrm::buildMenus()
{
    // The menu is made without a parent and QMenuBar::addMenu takes no ownership, so m_menus is
    // the window's hold on it. The order of the list is the order in the menu bar.
    auto menu = [this](const char16_t *name, const char16_t *caption) {
        auto *m = new QMenu(QString::fromUtf16(caption));
        m->setObjectName(QString::fromUtf16(name));
        m_menus.append(m);
        return m;
    };
    // With command 0 no connection is made: the item can be found by name, enabled and hidden, but
    // its click sends nothing to the handler from here.
    auto item = [this](QMenu *m, const char16_t *name, const char16_t *caption, int command = 0,
                       const QKeySequence &shortcut = {}, bool enabled = true) {
        QAction *a = m->addAction(QString::fromUtf16(caption));
        a->setObjectName(QString::fromUtf16(name));
        a->setShortcut(shortcut);
        a->setEnabled(enabled);
        if (command != 0) {
            connect(a, &QAction::triggered, this, [command] {
                // The scope object lives to the end of the lambda, so it spans the whole run of
                // the command.
                BusyPointerScope busy;
                if (g_commandHandler)
                    g_commandHandler(command, QString(), false);
            });
        }
        // Names must be unique: a second insert under the same name would replace the first, and
        // menuItem would find only the later action.
        m_items.insert(a->objectName(), a);
        return a;
    };
    // Separators go into the table too, because applyOptions hides one of them by name.
    auto separator = [this](QMenu *m, const char16_t *name) {
        QAction *s = m->addSeparator();
        s->setObjectName(QString::fromUtf16(name));
        m_items.insert(s->objectName(), s);
    };

    QMenu *file = menu(u"mnuFile", u"&File");
    item(file, u"mnuF_Open", u"&Apri...", 0, {}, false);
    item(file, u"mnuF_Save", u"&Salva", 0, QKeySequence(Qt::SHIFT | Qt::Key_F12), false);
    item(file, u"mnuF_SaveAs", u"Sa&lva con nome...", 0, QKeySequence(Qt::Key_F12), false);
    item(file, u"mnuF_Close", u"&Chiudi", 0, {}, false);
    separator(file, u"mnuF_Separator_01");
    item(file, u"mnuF_Options", u"Op&zioni...", 0, {}, false);
    item(file, u"mnuF_PrintPreview", u"&Anteprima di stampa...", 0, {}, false);
    item(file, u"mnuF_Print", u"&Stampa...", 0, {}, false);
    separator(file, u"mnuF_Separator_02");
    item(file, u"mnuF_Exit", u"&Esci", ExitCommand);
    // aboutToShow comes before the menu is drawn, so the states set there are the ones the user
    // sees.
    connect(file, &QMenu::aboutToShow, this, &QuestionFrm::refreshFileMenu);

    QMenu *questionnaire = menu(u"mnuQuestionnaire", u"&Questionario");
    item(questionnaire, u"mnuQ_Begin", u"&Inizia...", 0, QKeySequence(Qt::Key_F5), false);
    // The pause tool takes the key, even while a pause has disabled this menu.
    item(questionnaire, u"mnuQ_Pause", u"&Pausa", PauseCommand)->setText(PauseItemText());
    item(questionnaire, u"mnuQ_Finish", u"&Termina", FinishTestCommand,
         QKeySequence(Qt::SHIFT | Qt::Key_F5));
    separator(questionnaire, u"mnuQ_Separator_01");
    item(questionnaire, u"mnuQ_Hint", u"&Suggerisci...", HintCommand);
    item(questionnaire, u"mnuQ_Comments", u"&Commenti...", CommentsCommand);
    separator(questionnaire, u"mnuQ_Separator_02");
    const std::array<const char16_t *, 4> navigation {u"Ini&zio", u"I&ndietro", u"&Avanti",
                                                      u"&Fine"};
    // The four items rely on command numbers that follow one another in the order of the captions:
    // i = 2, "Avanti", sends FirstQuestionCommand + 2 and is named "mnuQ_Navigation(2)".
    // applyOptions builds the same names to find them.
    for (int i = 0; i < 4; ++i) {
        QAction *a = questionnaire->addAction(QString::fromUtf16(navigation[std::size_t(i)]));
        a->setObjectName(QStringLiteral("mnuQ_Navigation(%1)").arg(i));
        const int command = FirstQuestionCommand + i;
        connect(a, &QAction::triggered, this, [command] {
            BusyPointerScope busy;
            if (g_commandHandler)
                g_commandHandler(command, QString(), false);
        });
        m_items.insert(a->objectName(), a);
    }
    separator(questionnaire, u"mnuQ_Separator_03");
    item(questionnaire, u"mnuQ_Save", u"Sal&va", 0, {}, false);
    connect(questionnaire, &QMenu::aboutToShow, this, &QuestionFrm::refreshQuestionnaireMenu);

    QMenu *help = menu(u"mnuHelp", u"&?");
    item(help, u"mnuH_Contents", u"&Sommario e indice", 0, {}, false);
    item(help, u"mnuH_Search", u"&Cerca...", 0, {}, false);
    separator(help, u"mnuH_Separator_01");
    item(help, u"mnuH_QuoriloOnWeb", u"&Quorilo sul Web...", 0, {}, false);
    item(help, u"mnuH_Updates", u"&Aggiornamenti...", 0, {}, false);
    item(help, u"mnuH_Polverana", u"&Test gratuiti...", 0, {}, false);
    separator(help, u"mnuH_Separator_02");
    item(help, u"mnuH_About", u"&Informazioni su...", 0, {}, false);
}

// Gives null for a name that buildMenus did not register.
QAction *QuestionFrm::menuItem(const QString &name) const
{
    return m_items.value(name);
}

// Call it once before restoreMenus: a second call in a row would save this window's own menus as
// the hidden ones.
void QuestionFrm::installMenus()
{
    // The main window's menus step aside (kept, not deleted) while this window's stand in the
    // menu bar; their shortcuts rest with them.
    if (!m_main)
        return;
    QMenuBar *bar = m_main->menuBar();
    // Saved before the first removal, since this list is also the order in which restoreMenus puts
    // the actions back.
    m_hiddenMainMenus = bar->actions();
    for (QAction *a : std::as_const(m_hiddenMainMenus))
        bar->removeAction(a);
    for (QMenu *m : std::as_const(m_menus))
        bar->addMenu(m);
}

// Takes this window's menus out before appending the saved ones. The list is emptied at the end,
// so a repeated call adds nothing.
void QuestionFrm::restoreMenus()
{
    if (!m_main)
        return;
    QMenuBar *bar = m_main->menuBar();
    for (QMenu *m : std::as_const(m_menus))
        bar->removeAction(m->menuAction());
    for (QAction *a : std::as_const(m_hiddenMainMenus))
        bar->addAction(a);
    m_hiddenMainMenus.clear();
}

void QuestionFrm::applyOptions()
{
    const QuestionnaireOptions &options = AppQuestionnaire().data().QuestionnaireOptions;
    const bool navigation = options.ShowNavigationButtons != 0;
    for (int i = 0; i < 4; ++i)
        m_items.value(QStringLiteral("mnuQ_Navigation(%1)").arg(i))->setVisible(navigation);
    // With the navigation items hidden, this separator would stand directly beside
    // mnuQ_Separator_03.
    m_items.value(QStringLiteral("mnuQ_Separator_02"))->setVisible(navigation);
    // Without permission to interrupt, Exit stays visible but disabled, while Finish disappears
    // from the menu.
    const bool interrupt = options.InterruptAllowed != 0;
    m_items.value(QStringLiteral("mnuF_Exit"))->setEnabled(interrupt);
    m_items.value(QStringLiteral("mnuQ_Finish"))->setVisible(interrupt);
}

void QuestionFrm::refreshFileMenu()
{
    const QuestionRecord *question = shownQuestion();
    const bool save = question && question->SaveAllowed();
    m_items.value(QStringLiteral("mnuF_Save"))->setEnabled(save);
    m_items.value(QStringLiteral("mnuF_SaveAs"))->setEnabled(save);
}

void QuestionFrm::refreshQuestionnaireMenu()
{
    const QuestionRecord *question = shownQuestion();
    m_items.value(QStringLiteral("mnuQ_Pause"))->setEnabled(question && question->PauseAllowed());
    m_items.value(QStringLiteral("mnuQ_Comments"))
        ->setEnabled(question && question->CommentAllowed());
    // Only ever disabled here; the test toolbar's update enables it for each question.
    if (!question || question->Hints.upper() < 1)
        m_items.value(QStringLiteral("mnuQ_Hint"))->setEnabled(false);
}
