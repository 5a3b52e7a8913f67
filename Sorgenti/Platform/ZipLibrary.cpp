#include "ZipLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <mutex>

namespace {

// Beside the program (the build tree), then where the install puts it, relative to the program.
// The program's folder is read from the system, since tools and tests have no application object.
QStringList moduleCandidates()
{
    const QString name = QStringLiteral("libqozip.so");
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir programDir = program.isEmpty() ? QDir::current() : QFileInfo(program).dir();
    return {programDir.filePath(name),
            QDir::cleanPath(
                programDir.filePath(QStringLiteral(QUORILO_MODULE_DIR_FROM_BIN "/") + name))};
}

const ZipLibrary *loadModule()
{
    QStringList errors;
    for (const QString &path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: archives are opened until the program ends.
        QLibrary library(path);
        using Entry = const ZipLibrary *(*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(QUORILO_ZIP_LIBRARY_ENTRY));
        if (entry)
            return entry();
        errors << library.errorString();
    }
    qWarning("No archives: the zip module could not be loaded (%s)",
             qPrintable(errors.isEmpty() ? QStringLiteral("libqozip.so not found")
                                         : errors.join(u"; ")));
    return nullptr;
}

} // namespace

const ZipLibrary *LoadZipLibrary()
{
    static std::once_flag once;
    static const ZipLibrary *library = nullptr;
    std::call_once(once, [] { library = loadModule(); });
    return library;
}
