#pragma once

#include <QString>

// The player's version: 3.50 reads and writes questionnaire files of version 350.
inline constexpr int ProgramVersionMajor = 3;
inline constexpr int ProgramVersionMinor = 50;
inline constexpr int ProgramVersionRevision = 0;

// "3.50.0000": the major number, the minor number in two digits, the revision in four.
inline QString ProgramVersionText(int major = ProgramVersionMajor, int minor = ProgramVersionMinor,
                                  int revision = ProgramVersionRevision)
{
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}
