/*
 * Keeps the pointer shape in one shared variable and mirrors it in Qt's override cursor; each
 * scope saves that variable and puts it back, so scopes nest.
 */
#include "Pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
PointerShape g_shape = PointerShape::Normal;
}

PointerShape currentPointer()
{
    return g_shape;
}

void setPointer(PointerShape shape)
{
    if (shape == g_shape)
        return;
    g_shape = shape;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Busy pushes one override cursor, while Normal empties the whole stack, including overrides
    // pushed by other code.
    if (shape == PointerShape::Busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

NormalPointerScope::NormalPointerScope()
    : m_previous(currentPointer())
{
    setPointer(PointerShape::Normal);
}

NormalPointerScope::~NormalPointerScope()
{
    setPointer(m_previous);
}

BusyPointerScope::BusyPointerScope()
    : m_previous(currentPointer())
{
    setPointer(PointerShape::Busy);
}

BusyPointerScope::~BusyPointerScope()
{
    setPointer(m_previous);
}
