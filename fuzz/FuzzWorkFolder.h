#pragma once

// The private folder of one run of a fuzz target, in the system's temporary folder (TMPDIR):
// it holds the input files and is the home of the working folder, of the settings and of the
// runtime files (XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR; it is private, 0700), so a
// run never touches the user's files. Call it before the application object is made. It is removed
// with everything in it when the run ends, and when a sanitizer stops the run on a fault, so that
// long runs leave no folders behind.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>

namespace fuzzwork {

inline QTemporaryDir *&folder()
{
    static QTemporaryDir *dir = nullptr;
    return dir;
}

inline void remove()
{
    if (QTemporaryDir *dir = folder()) {
        folder() = nullptr;
        delete dir; // removes the folder and what is in it
    }
}

} // namespace fuzzwork

// Creates the folder on the first call and answers its path; aborts when it cannot be made.
inline QString FuzzWorkFolder()
{
    if (!fuzzwork::folder()) {
        auto *dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorilo-fuzz-XXXXXX"));
        if (!dir->isValid())
            std::abort();
        fuzzwork::folder() = dir;
        std::atexit(fuzzwork::remove);
        __sanitizer_set_death_callback(fuzzwork::remove);
        const QByteArray path = QFile::encodeName(dir->path());
        qputenv("XDG_CACHE_HOME", path);
        qputenv("XDG_CONFIG_HOME", path);
        qputenv("XDG_RUNTIME_DIR", path);
    }
    return fuzzwork::folder()->path();
}
