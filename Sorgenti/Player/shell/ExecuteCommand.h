#pragma once

#include "core/CommandIds.h"

#include <QString>

// The one way every command of the player is given: menu items, toolbar tools and windows call
// it with the command's identifier (the toolbar tools' identifiers are the same numbers). A
// missing Param1 is empty, a missing Param2 false; an identifier without a command does nothing.
// It returns when the command is done (after the modal window it showed has closed). While a
// test runs, opening, printing, beginning and closing do nothing; without one, the commands of a
// test (hints, comments, navigation, confirm, pause, finish) do nothing.
void ExecuteCommand(CommandId CommandId, const QString &Param1 = QString(), bool Param2 = false);
