#include "RunControl.h"

void RunControl::beginRun()
{
    m_ended = false;
    m_pending.reset();
}

void RunControl::rememberExpiry(const Expiry &expiry)
{
    if (m_pending && m_pending->timeoutStatus == 2)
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

EngineStep::EngineStep()
{
    ++runControl().m_depth;
}

EngineStep::~EngineStep()
{
    RunControl &control = runControl();
    if (--control.m_depth > 0)
        return;
    // The step is over; a remembered expiry now runs as a step of its own, and one that arrives
    // while it runs is remembered in turn and carried out after it.
    while (std::optional<RunControl::Expiry> expiry = control.takeExpiry())
        CarryOutExpiry(*expiry);
}
