#pragma once

#include "core/QuestionnaireRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct Questionnaire;

// The author's access rules of a questionnaire, read from its ini file: users with passwords,
// remaining openings and a validity period.

// One user value: seven fields separated by ";" (name; password; openings, empty = unlimited;
// start date; start time; end date; end time). Missing fields are empty; a count beyond the
// 16-bit range is taken to its nearest end.
ProtectionRecord ParseUserLine(const QString &value);
// The value as the player writes it: each of the seven fields followed by ";".
QString UserLine(const ProtectionRecord &user);

// The users User0, User1, ... until the first missing or empty key. Element 0 is always there:
// without a key User0 it is an empty record with 0 openings.
QList<ProtectionRecord> ReadUserList(const QString &iniPath);

// The index of the first user whose name and password both equal the typed ones without regard
// to case.
std::optional<int> MatchLogin(const QList<ProtectionRecord> &users, const QString &userName,
                              const QString &password);

// True when now (to the whole second) lies before the user's start or after its end. A side
// without a valid date "dd/mm/yyyy" is open; an empty time is the start of the day. A date with
// a time that is not a time ("hh:mm:ss" or "hh:mm") puts the questionnaire outside its period.
bool IsOutsidePeriod(const ProtectionRecord &user, const QDateTime &now);

// Applies the rules of the extracted ini at iniPath for the archive archiveFile: the version,
// the login, the period and the openings (one is taken, and written back into the archive).
// On success fills target's FunctionUseCounts and CompilationCode. The ini is deleted on every
// outcome.
bool CheckQuestionnaireAccess(const QString &iniPath, const QString &archiveFile,
                              Questionnaire &target);
// The same for the program's questionnaire document.
bool CheckQuestionnaireAccess(const QString &iniPath, const QString &archiveFile);
