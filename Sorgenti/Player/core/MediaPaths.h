#pragma once

#include <QString>

struct Questionnaire;

// Where the media files a questionnaire names are found here. The names were written on the
// author's computer: only their title counts (the part after the last "\" or "/"), and a title
// that is empty, "." or ".." names no file.

// The title of a media path, or an empty text when it names no file.
QString MediaTitle(const QString &path);

// A file extracted from the archive: the working folder and the lower-case title (the archive's
// entries are extracted under their lower-case titles). Empty when the path names no file.
QString WorkingFolderPath(const QString &path);

// A file beside the questionnaire file: its folder and the title, found by the exact title, else
// by a case-insensitive match in that folder; the exact title when neither exists. Empty when
// the path names no file.
QString BesideQuestionnairePath(const QString &path, const QString &questionnaireFile);

// Rewrites every media path of the loaded questionnaire (alert sounds, objects of evaluation
// ranges, questions and hints, the picture of image questions) by these rules, and warns once
// for every rewritten path whose file is missing.
void ResolveMediaPaths(const QString &questionnaireFile, Questionnaire &questionnaire);
void ResolveMediaPaths(const QString &questionnaireFile);

// Warns the respondent when the file at path does not exist.
void CheckRequiredFile(const QString &path);
