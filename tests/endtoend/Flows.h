#pragma once

#include "PlayerSession.h"
#include "support/QuestionnaireFixtures.h"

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
// pages in between are taken as they are filled by default. A questionnaire with nothing to
// ask begins without the wizard.
bool passStartWizard(PlayerSession &player);

// Waits until the question window shows a test (the test band's "Termina" tool is shown).
bool waitForTest(PlayerSession &player, int timeoutMs = 20000);

// The main window's caption.
QString mainCaption(PlayerSession &player);

// A questionnaire of `questions` multiple choice questions whose delimited report goes to the
// fixed path report and is kept when the test is ended early ("Termina"), so a run ended at
// once writes its row.
QuestionnaireBuilder reportingQuestionnaire(int questions, const QString &title,
                                            const QString &report);

// Ends the running test with "Termina", confirms, and closes the windows the end shows until
// the main window's band is back; the captions of the windows met are added to seen.
bool finishTest(PlayerSession &player, QStringList *seen = nullptr);
