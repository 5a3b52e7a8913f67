#pragma once

// The screen pointer: busy while a handler works, the normal arrow while a box waits.
// Without a graphical application these do nothing.

enum class PointerShape { Normal, Busy };

PointerShape currentPointer();
void setPointer(PointerShape shape);

// Shows the normal arrow for its lifetime and restores the pointer it found.
class NormalPointerScope
{
public:
    NormalPointerScope();
    ~NormalPointerScope();
    NormalPointerScope(const NormalPointerScope &) = delete;
    NormalPointerScope &operator=(const NormalPointerScope &) = delete;

private:
    PointerShape m_previous;
};

// Shows the busy pointer for its lifetime and restores the pointer it found.
class BusyPointerScope
{
public:
    BusyPointerScope();
    ~BusyPointerScope();
    BusyPointerScope(const BusyPointerScope &) = delete;
    BusyPointerScope &operator=(const BusyPointerScope &) = delete;

private:
    PointerShape m_previous;
};
