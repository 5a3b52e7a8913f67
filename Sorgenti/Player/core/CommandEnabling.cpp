/*
 * Decides which menu and toolbar commands can be used, from the questionnaire's options and from
 * the facts of a running test. EnableQuestionnaireCommands() switches the general commands when a
 * questionnaire is opened or closed. UpdateTestToolbar() sets band barTest for one question and
 * asks GetTestEndAction() which confirm tool to show. A menu item or test tool whose name is not
 * found is passed over without a message.
 */
#include "CommandEnabling.h"

#include "MainWindowSurface.h"
#include "Questionnaire.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"

#include <QAction>

namespace {

void enableMenu(MainWindowSurface &window, const char16_t *name, bool enabled)
{
    if (QAction *item = window.menuItem(QString::fromUtf16(name)))
        item->setEnabled(enabled);
}

// An empty optional leaves that property alone, so a tool given only a visibility keeps its
// enabled state.
void setTool(CommandBand &band, const char16_t *name, std::optional<bool> visible,
             std::optional<bool> enabled = std::nullopt)
{
    CommandTool *tool = band.tool(QString::fromUtf16(name));
    if (!tool)
        return;
    if (visible)
        tool->setVisible(*visible);
    if (enabled)
        tool->setEnabled(*enabled);
}

} // namespace

void EnableQuestionnaireCommands(MainWindowSurface &window, Questionnaire &questionnaire,
                                 bool enabled)
{
    const bool optionsAllowed = questionnaire.QuestionnaireOptions.OptionsAllowed != 0;
    const bool printAllowed = questionnaire.QuestionnaireOptions.PrintAllowed != 0;
    if (CommandBand *main = window.ActiveBar21().band(QStringLiteral("barMain"))) {
        for (const auto &tool : main->tools()) {
            // Tools with other ids keep their state; 4 depends on no option.
            switch (tool->id()) {
            case 2:
                tool->setEnabled(enabled && optionsAllowed);
                break;
            case 3:
                tool->setEnabled(enabled && printAllowed);
                break;
            case 4:
                tool->setEnabled(enabled);
                break;
            default:
                break;
            }
        }
    }
    enableMenu(window, u"mnuF_Close", enabled);
    enableMenu(window, u"mnuF_PrintPreview", enabled && printAllowed);
    enableMenu(window, u"mnuF_Print", enabled && printAllowed);
    enableMenu(window, u"mnuQ_Begin", enabled);
    enableMenu(window, u"mnuQ_Options", enabled && optionsAllowed);
    // Done when enabling too, so a caller that wants another caption must set it after this call.
    window.setCaption(ApplicationTitle());
    if (!enabled) {
        questionnaire.QuestionnairePath.clear();
        questionnaire.QuestionnaireInfo.InfoText.clear();
    }
}

void EnableQuestionnaireCommands(bool enabled)
{
    Questionnaire &questionnaire = AppQuestionnaire().data();
    if (MainWindowSurface *window = MainWindow()) {
        EnableQuestionnaireCommands(*window, questionnaire, enabled);
    } else if (!enabled) {
        // Without a main window the open questionnaire is forgotten all the same.
        questionnaire.QuestionnairePath.clear();
        questionnaire.QuestionnaireInfo.InfoText.clear();
    }
    // Sent after the data is cleared, so listeners read the emptied values.
    if (!enabled)
        emit AppQuestionnaire().changed();
}

// The order of the tests matters. With navigation buttons the position plays no part: one checked
// question anywhere in the run gives Check, none gives Save. Without them Save is never offered.
// In a run of 3 with CheckAtTheEnd, positions 1 and 2 give Continue, and position 3 gives Check if
// it is checked or hasCheckedAnswers is set.
TestEndAction GetTestEndAction(const TestToolbarFacts &facts, int position)
{
    const qsizetype count = facts.run.size();
    if (position < 1 || position > count)
        return TestEndAction::Continue;
    const bool checked = facts.run.at(position - 1).checked;
    if (facts.showNavigationButtons) {
        for (const auto &q : facts.run) {
            if (q.checked)
                return TestEndAction::Check;
        }
        return TestEndAction::Save;
    }
    // Tested before the position, since in this mode a checked question is confirmed by Check in
    // mid-run as well.
    if (checked && facts.checkingMode == CheckEachAnswer)
        return TestEndAction::Check;
    if (position != count)
        return TestEndAction::Continue;
    // hasCheckedAnswers comes from the caller; the current question is looked at separately, so
    // either is enough.
    if (!facts.hasCheckedAnswers && !checked)
        return TestEndAction::Continue;
    return facts.checkingMode == CheckAtTheEnd ? TestEndAction::Check : TestEndAction::Continue;
}

void UpdateTestToolbar(MainWindowSurface &window, const TestToolbarFacts &facts, int position)
{
    const qsizetype count = facts.run.size();
    CommandBand *band = window.ActiveBar21().band(QStringLiteral("barTest"));
    // Also guards the access to entry position - 1 below.
    if (!band || position < 1 || position > count)
        return;
    const TestToolbarFacts::Question &q = facts.run.at(position - 1);
    qsizetype shown = 0;
    for (const auto &r : facts.run)
        shown += r.shown ? 1 : 0;
    const bool nav = facts.showNavigationButtons;

    setTool(*band, u"mnuHints", q.hasHints, true);
    enableMenu(window, u"QuestionFrm.mnuQ_Hint", true);
    setTool(*band, u"mnuComment", q.commentAllowed);
    setTool(*band, u"mnubarTestSeparator1", q.hasHints || q.commentAllowed);
    // The four navigation tools appear together and are greyed by position: at 1 of 5 mnuStart and
    // mnuBack are off, at 5 of 5 mnuNext and mnuEnd. In a run of one question all four are off.
    setTool(*band, u"mnuStart", nav, position > 1);
    setTool(*band, u"mnuBack", nav, position > 1);
    setTool(*band, u"mnuNext", nav, position < count);
    setTool(*band, u"mnuEnd", nav, position < count);
    setTool(*band, u"mnubarTestSeparator2", nav);
    // With free navigation an answer can be confirmed only once every question was shown.
    const bool confirmable = !(nav && shown < count);
    const TestEndAction action = GetTestEndAction(facts, position);
    // One of the three is visible, and confirmable only greys it. With navigation and 4 of 5
    // questions shown it is seen but disabled, so the caller must mark the current question as
    // shown before this call for it to count.
    setTool(*band, u"mnuCheck", action == TestEndAction::Check, confirmable);
    setTool(*band, u"mnuContinue", action == TestEndAction::Continue, confirmable);
    setTool(*band, u"mnuSave", action == TestEndAction::Save, confirmable);
    setTool(*band, u"mnubarTestSeparator3", q.pauseAllowed || facts.interruptAllowed);
    setTool(*band, u"mnuPause", q.pauseAllowed);
    setTool(*band, u"mnuStop", facts.interruptAllowed);
    setTool(*band, u"mnuAnimation", !facts.hideLogo);
    setTool(*band, u"mnuSeparatorAnimation", !facts.hideLogo);
    // Comes last, so that the layout takes in all the visibility changes above.
    window.ActiveBar21().RecalcLayout();
}
