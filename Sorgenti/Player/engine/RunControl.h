#pragma once

#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include <cstdint>
#include <optional>

struct Questionnaire;

// What keeps the engine from re-entering itself. The clocks keep ticking while a feedback box, a
// validation message, the manual check or a section message is open, and those boxes dispatch
// events; an expiry that arrives while an engine step runs is remembered here and carried out
// once the outermost step has returned, exactly once. The end of a test runs once per run.
class RunControl
{
public:
    struct Expiry
    {
        TimeoutStatus timeoutStatus = TimeoutStatus::None;
        int position = 0; // the run position on the screen when it ran out
        // The run it belongs to, carried out with the same questionnaire and windows.
        const Questionnaire *questionnaire = nullptr;
        RunState *run = nullptr;
        EngineServices services;
    };

    // Carries out an expiry that was remembered while a step ran; the clocks install it, since
    // carrying one out moves the test on.
    using ExpiryHandler = void (*)(const Expiry &expiry);
    void setExpiryHandler(ExpiryHandler handler) { m_handler = handler; }

    // A new run: no expiry remembered, the end not yet run.
    void beginRun();

    bool busy() const { return m_depth > 0; }

    // Remembers an expiry for later. The questionnaire's expiry outranks a question's, since it
    // ends the test whatever the question would have done.
    void rememberExpiry(const Expiry &expiry);
    std::optional<Expiry> takeExpiry();
    bool hasPendingExpiry() const { return m_pending.has_value(); }

    // True the first time in a run; the end of the test runs only then.
    bool beginEnd();
    bool ended() const { return m_ended; }

    // Monotonic milliseconds at which the questionnaire clock was started (the run's real length
    // is measured from here, never from the wall clock).
    std::int64_t runStartMilliseconds = 0;

private:
    friend class EngineStep;
    int m_depth = 0;
    bool m_ended = false;
    std::optional<Expiry> m_pending;
    ExpiryHandler m_handler = nullptr;
};

// The program's run control, for callers that were given no other (EngineServices::runControl).
RunControl &runControl();

// Marks an engine step (navigation, checking, showing a question, the end of the test) for its
// lifetime. When the outermost step ends, a remembered expiry is carried out by the control's
// handler.
class EngineStep
{
public:
    explicit EngineStep(RunControl &control = runControl());
    ~EngineStep();
    EngineStep(const EngineStep &) = delete;
    EngineStep &operator=(const EngineStep &) = delete;

private:
    RunControl &m_control;
};
