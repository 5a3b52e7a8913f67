#pragma once

#include <QString>

// The modal dialogs the engine opens while a test runs. Plain boxes go through the message
// service; these are the engine's own windows.
class EngineDialogs
{
public:
    virtual ~EngineDialogs();

    // The message window with its single "&Chiudi" button: a rich text (plain when it is not
    // RTF), shown modally until closed.
    virtual void showMessageWindow(const QString &text) = 0;
    // The manual check "Verifica risposta..." for the question at a run position: answers the
    // class the respondent chose, 0 right, 1 wrong, 2 null.
    virtual int manualCheck(int position) = 0;
    // The feedback box with the questionnaire's own rich result sentence: `before` (plain) stands
    // in front of the sentence, `after` (plain) behind it. Modal.
    virtual void showFeedbackBox(const QString &before, const QString &richSentence,
                                 const QString &after)
        = 0;
};
