#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class MainWindowSurface;
struct Questionnaire;

// Which of the three confirm tools the test toolbar offers.
enum class TestEndAction : std::int16_t { Save = 0, Continue = 1, Check = 2 };

// Switches the questionnaire commands of band barMain and of the main menus on (after a
// questionnaire was opened, as its options allow) or off; sets the caption back to the
// application title; disabling also forgets the open questionnaire's path and information text.
void EnableQuestionnaireCommands(MainWindowSurface &window, Questionnaire &questionnaire,
                                 bool enabled);
// The same on the installed main window and the open questionnaire.
void EnableQuestionnaireCommands(bool enabled);

// The facts of a run that decide the test toolbar. Questions are given in run order: entry i is
// the question at run position i + 1.
struct TestToolbarFacts
{
    struct Question
    {
        bool hasHints = false;
        bool commentAllowed = false;
        bool pauseAllowed = false;
        bool checked = false; // its check mode is not "not checked"
        bool shown = false;
    };
    QList<Question> run;
    bool showNavigationButtons = false;
    int checkingMode = 0; // an AnswerCheckingMode
    bool interruptAllowed = false;
    bool hasCheckedAnswers = false;
    bool hideLogo = false;
};

// The confirm tool offered at a run position (1 to the number of questions of the run).
TestEndAction GetTestEndAction(const TestToolbarFacts &facts, int position);

// Sets which tools of band barTest are visible and enabled for the question at position.
// A position outside the run leaves the toolbar as it is.
void UpdateTestToolbar(MainWindowSurface &window, const TestToolbarFacts &facts, int position);
