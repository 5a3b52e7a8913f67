#pragma once

#include "PlayerSession.h"
#include "SampleContent.h"
#include "support/QuestionnaireFixtures.h"

#include <QJsonObject>
#include <QRect>
#include <QString>

#include <functional>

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

// Closes what the end of a test shows, the top window at a time, until the main window's band
// is back alone: close is given the top window's name ("." and its class for a window without
// one) and answers whether it closed it, with the session's error set when not; the next one is
// looked at once it is gone.
bool closeEndWindows(PlayerSession &player, const std::function<bool(const QString &)> &close);

// Clicks the first shown of the buttons that close a window of the end: "Ok", "OK", "Chiudi",
// "Continua".
bool clickClosingButton(PlayerSession &player, const QString &window);

// Starts the player on the sample (or a variant of it) and begins its test as the respondent
// Anna Bruni: the start message closed, the name typed in the wizard, its pages taken as they
// are; true once the first question is shown with the keyboard in the main window.
bool beginSample(PlayerSession &player, const QString &file);

// Closes with Enter the boxes a move shows on the way (the feedback on the answer left, the end
// of a question's time) until condition holds; false with the session's error set on time-out.
bool closeFeedbackUntil(PlayerSession &player, const std::function<bool()> &condition,
                        const QString &awaited);
// The same, until question is shown.
bool reachQuestion(PlayerSession &player, int question);

// The question shown, read from the status band ("Domanda corrente: n, ..."); 0 when the band
// shows none.
int currentQuestion(PlayerSession &player);

// The shown answer row whose text is text: its index, -1 when none.
int answerRow(PlayerSession &player, const QString &text);

// The keyboard: waits until its focus is in the window named window ("." and a class: of that
// class), as a person waits for a window to take the keys before typing into it.
bool keyboardIn(PlayerSession &player, const QString &window);
// The name of the widget that has the focus; empty when none has.
QString focusedName(PlayerSession &player);
// Tab until the focus is on a widget of that name (or, with byText, whose caption without its
// "&" is text), as a person looks for a control with the keyboard.
bool tabTo(PlayerSession &player, const QString &target, bool byText = false, int limit = 60);
// The question window's menu, opened with its letter, then "&Avanti" with its own; boxes the
// move shows (feedback on the answer left) are closed with Enter, as their default button.
bool nextQuestion(PlayerSession &player, int question);
// A widget's place on the screen as the driver describes it (x, y, w, h).
QRect widgetRect(const QJsonObject &widget);
// A click through the window system on the centre of the widget of that name (a tool by its
// caption as "=caption").
bool clickOn(PlayerSession &player, const TestDisplay &display, const QString &window,
             const QString &name);
// Whether the question window's cover stands (a pause, a question whose time is over).
bool questionCovered(PlayerSession &player);
// The pause key through the window system, then the pause in force (pausing) or over, as the
// cover shows it.
bool pressPauseKey(PlayerSession &player, const TestDisplay &display, bool pausing);
// Whether the answer mark of that name (on the main window) is marked.
bool marked(PlayerSession &player, const QString &mark);

// The bundled sample questionnaire, as the build wrote it, copied among the home's documents as
// a respondent keeps it (Documenti/esempio.qrl); its path, empty when it could not be copied.
QString copySample(const TestHome &home);

// The sample as changed by change (its options, its questions' clocks, their objects), written
// among the home's documents under name with the further files it names; its path, empty when
// it could not be written.
QString writeSampleVariant(const TestHome &home, const QString &name,
                           const std::function<void(Questionnaire &)> &change,
                           const QList<SampleFile> &files = {});

// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// A delimited report as read back: its header's names and its rows' fields, each quoted and
// separated by ";" in the file.
struct DelimitedReport
{
    QStringList names;
    QList<QStringList> rows;

    // The field of row under the header's name; "<none>" when the header has no such name.
    QString field(int row, const char *name) const;
};

// The delimited report at path; without rows when it cannot be read.
DelimitedReport readDelimitedReport(const QString &path);
