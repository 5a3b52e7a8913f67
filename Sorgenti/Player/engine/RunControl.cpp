#include "RunControl.h"

#include <QtGlobal>

void RunControl::beginRun()
{
    m_ended = false;
    m_pending.reset();
}

void RunControl::rememberExpiry(const Expiry &expiry)
{
    if (m_pending && m_pending->timeoutStatus == TimeoutStatus::TestTimeUp)
        return;
    m_pending = expiry;
}

std::optional<RunControl::Expiry> RunControl::takeExpiry()
{
    std::optional<Expiry> expiry;
    expiry.swap(m_pending);
    return expiry;
}

bool RunControl::beginEnd()
{
    if (m_ended)
        return false;
    m_ended = true;
    return true;
}

RunControl &runControl()
{
    static RunControl control;
    return control;
}

EngineStep::EngineStep(RunControl &control)
    : m_control(control)
{
    ++m_control.m_depth;
}

EngineStep::~EngineStep()
{
    if (--m_control.m_depth > 0)
        return;
    // The step is over; a remembered expiry now runs as a step of its own, and one that arrives
    // while it runs is remembered in turn and carried out after it.
    while (std::optional<RunControl::Expiry> expiry = m_control.takeExpiry()) {
        if (!m_control.m_handler) {
            qWarning("An expiry was remembered with no handler to carry it out; it is dropped.");
            continue;
        }
        m_control.m_handler(*expiry);
    }
}
