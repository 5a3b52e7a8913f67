#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a whole file. The bytes go into a new file beside the target
// (every write and the flush to the disk checked), are read back and compared, and only then is
// the new file renamed over the target; on any failure the new file is removed and the target is
// left exactly as it was. (QSaveFile is not used: on Qt 6.4 its commit answers true after a
// buffered write failed for lack of space, and the short file replaces the good one.)
//
// A target that is a symbolic link is written through: the link's final target is replaced. An
// existing target keeps its permissions and, where the process may set them, its owner and
// group; a new file gets 0666 less the umask. Answers 0, or the errno of the first failure (EIO
// when the bytes read back differ from the bytes meant).
int SaveWholeFile(const QString &path, const QByteArray &bytes);

// True for the errors of a full disk or an exhausted quota.
bool IsDiskFullError(int error);
