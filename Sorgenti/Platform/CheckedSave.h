#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a whole file. The bytes go into a new file beside the target
// (every write and the flush to the disk checked), are read back and compared, and only then is
// the new file renamed over the target; on any failure the new file is removed and the target is
// left exactly as it was. (QSaveFile is not used: on Qt 6.4 its commit answers true after a
// buffered write failed for lack of space, and the short file replaces the good one.)
//
// A target that is a symbolic link is written through: the link's final target is replaced
// (unless how says otherwise). An existing target keeps its permissions and, where the process
// may set them, its owner and group; a new file gets 0666 less the umask. A folder or another
// entry that is not a regular file is never replaced (EISDIR, EINVAL). The new file's name is
// the target's with a random part and ".new" added, drawn anew for each save. Answers 0, or the
// errno of the first failure (EIO when the bytes read back differ from the bytes meant).
struct WholeFileSave
{
    // False: a link at the path is refused (ELOOP) and whatever it points to is left alone.
    bool followLinks = true;
    // False: the bytes are not forced to the disk before the rename (the file system writes
    // them when it will).
    bool sync = true;
};
int SaveWholeFile(const QString &path, const QByteArray &bytes, WholeFileSave how = {});
