#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class RandomSource;

// The report archive: a ZIP file protected with the archive password that holds one printed
// report (a PDF named "MMnnnnnnmmss.vsp") for every test saved into it. Many players may add to
// one archive in a shared folder: every add reads, changes and rewrites it under its
// ArchiveLock, and no entry ever replaces another respondent's.

// A temporary document name: the month as two digits, a number from 1 to 999999 of the random
// source as six digits, the minutes and seconds as four digits, and ".vsp".
QString MakeTempPrintFileName(const QDateTime &now, RandomSource &random);
// The same on the engine's clock and random source.
QString MakeTempPrintFileName();

// Adds the file documentName of TempFolder() to the archive, creating the archive when it is
// missing. Under the archive's lock a name the archive already holds (in any case) is drawn
// again: the file is then renamed and documentName answers its new name. A failure is told by
// ShowZipError and answers false; the archive is then as it was (one this call created is
// removed again).
bool PackReportArchive(const QString &archivePath, QString &documentName);

// Writes the report document at a path; true when it was written.
using ReportDocumentMaker = std::function<bool(const QString &path)>;

// Makes the report document under a fresh name in TempFolder() (created exclusively) and adds it
// to the archive at path. Answers path, or "" once the failure has been told. The temporary file
// is removed in every case.
QString SaveReportArchive(const QString &path, const ReportDocumentMaker &makeDocument);
