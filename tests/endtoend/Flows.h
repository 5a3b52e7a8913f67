#pragma once

#include "PlayerSession.h"

#include <QString>

// Steps every scenario takes the way a respondent takes them, each answering false with the
// session's error set when the program did not show what a person would see.

// The program's own message box (the caption, its text), the top window when one is shown.
inline constexpr const char *MessageBoxWindow = ".QMessageBox";

// Waits for a message box whose text contains text and answers it with the button caption.
bool answerMessage(PlayerSession &player, const QString &text, const QString &button,
                   int timeoutMs = 20000);

// The password page of the access rules: user and password typed, "Ok" clicked.
bool logIn(PlayerSession &player, const QString &user, const QString &password);

// Goes through the start wizard with "Avanti" to its last page and begins with "Inizia"; the
// pages in between are taken as they are filled by default.
bool passStartWizard(PlayerSession &player);

// Waits until the question window shows a test (the test band's "Termina" tool is shown).
bool waitForTest(PlayerSession &player, int timeoutMs = 20000);

// The main window's caption.
QString mainCaption(PlayerSession &player);
