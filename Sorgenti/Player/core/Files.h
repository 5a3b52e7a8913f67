#pragma once

#include <QString>

class QFileDevice;

// File helpers every part of the player uses, and the message that explains a file error.

// True when a directory entry exists at path: a file, a folder, a hidden file or a link (even a
// dangling one). The path is taken exactly: "*" and "?" are part of the name, not a pattern.
bool FileExists(const QString &path);

// Deletes the file at pathOrMask and answers true when that raised no error. A name is deleted
// exactly as written, "*" and "?" included; only in the working folder (TempFolder) is a title
// with "*" or "?" a pattern, and then every file and link matching it there is removed (folders
// are left alone and links are never followed). A pattern that matches nothing, a missing file
// and a folder are failures. With showError a failure tells the user which name could not be
// deleted.
bool DeleteFiles(const QString &pathOrMask, bool showError);

// Deletes the one file (or link) named by path, "*" and "?" taken as part of the name wherever
// it lies: for a name the user chose. Failures as DeleteFiles, with the same message.
bool DeleteFileExactly(const QString &path, bool showError);

// The part of path after its last backslash and, with alsoForwardSlash, after its last forward
// slash as well; empty when path ends in a separator. Paths on this system use forward slashes,
// so both separators count unless the caller asks for backslashes only.
QString GetFileTitle(const QString &path, bool alsoForwardSlash = true);

// Trims text in place and answers it without the characters file names may not hold
// (\ / : * ? < > | and the double quote); "Senza titolo" when nothing usable remains.
QString MakeValidFileName(QString &text);

// Adds path to the desktop's list of recently used documents (the freedesktop recently-used.xbel
// of the user's data folder); failures are ignored.
void AddToShellRecentDocs(const QString &path);

// The program's numbers for failures of file and device operations.
namespace FileError {
enum : int {
    OutOfMemory = 7,
    BadFileName = 52,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIo = 57,
    DiskFull = 61,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DriveNotReady = 71,
    PathFileAccess = 75,
    PathNotFound = 76,
    InvalidFileFormat = 321,
    InvalidPicture = 481,
};
}

// The program's number for a system error code (errno).
int FileErrorFromErrno(int systemError);
// The program's number for the last failure of file, which names a file at its fileName().
int FileErrorOf(const QFileDevice &file);

// Shows the message for a file error (path is inserted where the message names a file) and
// answers true only when the box offered Retry and the user chose it. description is shown on
// the second line of the box of an unrecognised error.
bool PromptRetryOnFileError(int errorNumber, const QString &path, const QString &description = {});
