/*
 * Looks for a shared library beside the running executable, then in the configured module folder
 * relative to it, and returns the named entry point or null after a warning.
 */
#include "ProgramModules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

QFunctionPointer ResolveProgramModule(const QString &fileName, const char *entry, const char *loss)
{
    // The program's folder from the system: tools and tests may have no application object.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir programDir = program.isEmpty() ? QDir::current() : QFileInfo(program).dir();
    const QStringList candidates {programDir.filePath(fileName),
                                  QDir::cleanPath(programDir.filePath(
                                      QStringLiteral(QUORILO_MODULE_DIR_FROM_BIN "/") + fileName))};
    QStringList errors;
    for (const QString &path : candidates) {
        // Absent candidates add no error, so an empty list later means that neither path existed.
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // The function stays callable after the QLibrary object is destroyed, because its
        // destructor does not unload the library.
        if (const QFunctionPointer function = library.resolve(entry))
            return function;
        errors << library.errorString();
    }
    qWarning("%s: %s could not be loaded (%s)", loss, qPrintable(fileName),
             qPrintable(errors.isEmpty() ? QStringLiteral("not found") : errors.join(u"; ")));
    return nullptr;
}
