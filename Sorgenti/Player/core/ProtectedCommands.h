#pragma once

#include <QString>

struct Questionnaire;

// The four protected commands of a questionnaire (-1 begin a test, -2 finish it, -3 print or
// preview, -4 questionnaire options), guarded by a user name and password or by a number of
// uses left, and the password asked before closing or exiting.

// True when the command may run: after its password was given, or after one of its uses was
// taken and written back into the archive; at once when it has unlimited uses.
bool AuthorizeFunction(int functionIndex, Questionnaire &questionnaire);
bool AuthorizeFunction(int functionIndex);

// Takes one use and writes it back into the archive (archiveFile, or the open questionnaire when
// empty), under the archive's lock so that two players never spend the same use:
// - countCommand true: a use of the command functionIndex (key "Function" & |functionIndex|);
// - countCommand false: an opening of the user functionIndex (key "User" & functionIndex), for
//   the login window.
// The count is the archive's own at that moment; it is lowered in memory only once the archive
// holds the new ini. An exhausted count, a missing key and a zip error are shown and answer
// false. The ini extracted for a command is deleted on every outcome; the one of a user stays
// for the access check that is running.
bool DecrementFunctionUses(bool countCommand, int functionIndex, const QString &archiveFile,
                           Questionnaire &questionnaire);
bool DecrementFunctionUses(bool countCommand, int functionIndex, const QString &archiveFile);

// Asks for password (not empty) until it is typed, in any case, or the user gives up.
bool PromptForPassword(const QString &password);

// The message of an exhausted count.
QString ExhaustedAccessesText();
// The message of a wrong user name or password.
QString WrongPasswordText();
