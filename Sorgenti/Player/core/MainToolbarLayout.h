#pragma once

class CommandBar;

// The stored layout of the main window's toolbars: bands, tools in order, identifiers (equal to
// the command identifiers), captions, tool tips and pictures.

// ActiveBar21: band "barMain" (no test running) and band "barTest" (a test running, hidden at
// start).
void BuildMainToolbar(CommandBar &bar);

// ActiveBar22: band "barStatus" with its status tools.
void BuildStatusToolbar(CommandBar &bar);
