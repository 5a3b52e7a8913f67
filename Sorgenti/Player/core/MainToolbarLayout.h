#pragma once

#include <QKeySequence>

class CommandBar;

// The stored layout of the main window's toolbars: bands, tools in order, identifiers (equal to
// the command identifiers), captions, tool tips and pictures.

// ActiveBar21: band "barMain" (no test running) and band "barTest" (a test running, hidden at
// start).
void BuildMainToolbar(CommandBar &bar);

// ActiveBar22: band "barStatus" with its status tools.
void BuildStatusToolbar(CommandBar &bar);

// The key that pauses a test and resumes it: the test band's pause tool takes it while the tool
// is shown and enabled, as a click would; its tool tip and the menus' "Pausa" items show it.
QKeySequence PauseKey();
// Its name as the menus and tool tips show it.
QString PauseKeyName();
// The caption of the menus' "Pausa" items, the key after the tab where a menu shows shortcuts:
// the items only show it, the pause tool takes it.
QString PauseItemText();
