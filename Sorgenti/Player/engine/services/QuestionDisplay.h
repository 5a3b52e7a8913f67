#pragma once

// The question window as the navigation step and the end of the test drive it (its answer
// controls are reached through QuestionWindow).
class QuestionDisplay
{
public:
    virtual ~QuestionDisplay();

    // The cover panel is up: the test is paused or a question is being built, so no answer
    // stands on the screen.
    virtual bool coverVisible() const = 0;
    // The pause lays the cover over the question and takes it away again.
    virtual void setCoverVisible(bool visible);
    // The message on the cover (the question's time is over) and its showing; a window without
    // one answers false.
    virtual bool coverLabelVisible() const;
    virtual void setCoverLabelVisible(bool visible);
    // The window's three menus (file, questionnaire, help) enabled together.
    virtual void setMenusEnabled(bool enabled);
    // The focus to the window, then to its typed-answer box; a box that cannot take it is
    // passed over. While the cover stands, nothing under it takes the keyboard: the cover does.
    virtual void focusAnswerBox();
    // The keyboard once a pause has been taken or given back: on the cover while it stands; after
    // the resume, back on the control that had it when the pause began, or else as
    // focusAnswerBox() puts it.
    virtual void focusAfterPause();
    // Builds and shows the question at a run position (the navigation step has just made it the
    // current position).
    virtual void ShowQuestion(int position) = 0;
    // Closes every object window of the question on the screen, last opened first.
    virtual void closeObjectWindows() = 0;
    // Hides the information window when it is loaded and visible.
    virtual void hideInformationWindow() = 0;
    // Unloads the question window: the clock and information tools of the status band are
    // hidden, both bars reset, the information and object windows closed, the toolbar switched
    // back.
    virtual void unloadQuestionWindow() = 0;
};
