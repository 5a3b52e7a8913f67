#pragma once

#include <QString>

// File-name helpers of the report outputs. Report paths were written on Windows: "\" and "/"
// both separate folders, and a drive-letter or UNC path names no folder that exists here.

// The default extension of a report kind, without the full stop: 0 "rpt", 1 and 2 "txt",
// 3 "htm"; empty for any other kind.
QString ReportDefaultExtension(int kind);

// The part of a report path after its last "\" or "/".
QString ReportFileTitle(const QString &path);
// Everything before the last "\" or "/", without that separator; empty when there is none.
QString ReportFolderPart(const QString &path);

// Turns the separators of an author-given path into "/".
QString ToLocalReportPath(const QString &path);

// A folder and a file name joined: the folder, a "/" unless the folder already ends in a
// separator (nothing when the folder is empty), then the name.
QString JoinReportPath(const QString &folder, const QString &fileName);

// Whether a file can be written at path. An existing regular file is opened for writing and
// left as it was; a missing one is created exclusively and removed again only when it is still
// the empty file created here, so a report another player created meanwhile is never touched.
// Folders, links (to anything), devices and other special files, Windows paths (IsWindowsPath:
// a drive or share the map did not replace) and empty names answer false.
bool CanWriteFile(const QString &path);

// The empty file by which MakeUniqueFileName reserved a name; nothing when the name could not
// be reserved.
struct ReservedFileName
{
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
};

// The first free name of the series name, name1, name2, ... (the counter goes before the last
// full stop), reserved by creating it exclusively as an empty file, so two players never get the
// same name. Existence is tested on the exact path, never as a pattern. When no file can be
// created there (a missing folder), the first name that does not exist is answered unreserved.
// When reservation is given it is told which file was created.
QString MakeUniqueFileName(QString &name, ReservedFileName *reservation = nullptr);

// Removes a reserved name's file when no report was written to it: it is still the very empty
// file the reservation created. A file written meanwhile, or another one put in its place, stays.
void ReleaseUnusedReservation(const ReservedFileName &reservation);
