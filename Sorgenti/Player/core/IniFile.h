#pragma once

#include <QString>

// Our reader and writer of the questionnaire's ini file (Windows-1252 text, lines separated by
// CR LF, "[Section]" lines and key=value lines). Sections and keys are matched without regard to
// case; blanks around keys and values are dropped, and a value enclosed in a pair of double or
// single quotes loses them. Lines starting with ";" are comments.

// The value of key in section, or defaultValue when the file, the section or the key is missing
// (a key with an empty value answers the empty text). At most bufferSize - 1 characters of it
// are answered; 0 means 250. A file that cannot be read, or larger than MaxIniFileSize, counts
// as missing.
QString ReadIniString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue, int bufferSize = 0);

// Replaces the first line whose key equals key (any case, in any section: the questionnaire
// ini's keys are unique across its sections) by key=value and writes the file anew, beside it
// and renamed over it. When no line holds the key, shows the internal-error message and answers
// false; the file is then unchanged. A failed write also answers false.
bool WriteIniLine(const QString &file, const QString &section, const QString &key,
                  const QString &value);

inline constexpr qint64 MaxIniFileSize = 1024 * 1024;
