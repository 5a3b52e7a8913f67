#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The framing of the questionnaire fuzz target's inputs: the plain contents of a questionnaire's
// entries, which the target packs and encrypts itself, so that mutations reach the ini rules and
// the data-file reader instead of dying at the archive's checksums.
//
//   byte 0                how many login pages are answered with "Ok" (its value modulo 4)
//   then per entry:       u8 name length, name (Latin-1), u32 little-endian content length,
//                         content (cut to what remains)
//
// Entries named "@user" and "@password" are not archive entries: they are what the login page
// is answered with.
struct FuzzEntries
{
    int okPresses = 0;
    QString user;
    QString password;
    QList<QPair<QString, QByteArray>> entries;

    static FuzzEntries decode(const QByteArray &input);
    QByteArray encode() const;
};
