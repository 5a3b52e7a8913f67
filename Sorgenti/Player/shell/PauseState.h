#pragma once

class MainWindowSurface;
struct EngineServices;

// What a pause keeps to give back on resume. Whether the test is paused is not kept here: the
// question window's cover tells it (it also stands over a question whose time is over).
struct PauseState
{
    bool QuestionnaireTimerWasEnabled = false;
    bool QuestionTimerWasEnabled = false;
    // The pause was taken over an expired question: the cover stayed and only its message was
    // hidden, so the resume shows the message again instead of taking the cover away.
    bool CoverLabelHidden = false;

    bool operator==(const PauseState &) const = default;
};

// The program's pause state, for the life of the program.
PauseState &AppPauseState();

// Pauses the running test, or resumes it when it is paused: the cover and its message, the logo
// animation, the pause tool's pressed look, both clocks (saved and given back exactly), the test
// tools 8 to 17 but the pause itself (each one's enabled state kept in its tag), the question
// window's menus; every object window is closed both ways; then the keyboard goes to the cover
// while it stands, and back where it was once the pause is over. The hint tool (7) is left as it
// is. Without a question window it does nothing.
void TogglePause(PauseState &state, const EngineServices &services, MainWindowSurface *main);
// On the program's state, engine services and main window.
void TogglePause();

// A question window starts a test unpaused: whatever a pause left when its test ended (the
// program closed over it) is dropped, and the pause tool no longer shows pressed.
void ResetPause(PauseState &state, MainWindowSurface *main);
