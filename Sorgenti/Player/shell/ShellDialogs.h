#pragma once

#include "engine/services/EngineDialogs.h"

#include <QString>

#include <functional>

class CustomMsgBoxFrm;

// The engine's modal windows as the shell shows them: the message window and the feedback box.
// main() installs one in AppEngineServices().dialogs.
class ShellDialogs final : public EngineDialogs
{
public:
    void showMessageWindow(const QString &text) override;
    int manualCheck(int position) override;
    void showFeedbackBox(const QString &before, const QString &richSentence,
                         const QString &after) override;

    // The manual check dialog, installed by the window that asks it; without one a question
    // checked by hand counts as null.
    using ManualCheckDialog = std::function<int(int position)>;
    void setManualCheckDialog(ManualCheckDialog dialog) { m_manualCheck = std::move(dialog); }

    // Tests look at the box before it is shown modally; by default it is shown with exec().
    using BoxShow = std::function<void(CustomMsgBoxFrm &)>;
    void setFeedbackBoxShow(BoxShow show) { m_boxShow = std::move(show); }

private:
    ManualCheckDialog m_manualCheck;
    BoxShow m_boxShow;
};

// Fills a feedback box in the order the check builds its feedback: the sentence first, then
// `before` in front of it (caret at 0), then `after` behind it (caret at the end).
void FillFeedbackBox(CustomMsgBoxFrm &box, const QString &before, const QString &richSentence,
                     const QString &after);
