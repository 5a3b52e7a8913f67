#pragma once

#include <QString>

class ZipArchive;

// The archive password of questionnaires and report archives: the setting ArchivePassword,
// whose default is the value the questionnaire editor uses. Never shown, logged or passed on a
// command line.
QString ArchivePassword();

// The zip control every questionnaire archive operation of the player goes through (the main
// window's). The main window may set its overwrite question.
ZipArchive &AppZip();

// True when path is a questionnaire archive of format 350. Only the first refusals (not an
// archive, fewer than two entries) can be silenced with showMessages false. Leaves no ini in the
// working folder.
bool ValidateQuestionnaireArchive(ZipArchive &zipControl, const QString &path, bool showMessages);
// Extracts the whole archive into the working folder, applies the author's access rules and
// renames the data entry for the data-file reader. Answers the data file's path, or "" when the
// open must stop (after the operation's own message).
QString ExtractQuestionnaire(const QString &archiveFile);
