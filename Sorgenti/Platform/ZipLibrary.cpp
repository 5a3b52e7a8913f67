/*
 * Resolves the table's entry function once and hands callers the same pointer.
 */
#include "ZipLibrary.h"

#include "ProgramModules.h"

#include <mutex>

const ZipLibrary *LoadZipLibrary()
{
    static std::once_flag once;
    static const ZipLibrary *library = nullptr;
    // A null result is kept too, so later calls do not retry.
    std::call_once(once, [] {
        using Entry = const ZipLibrary *(*)();
        const auto entry = reinterpret_cast<Entry>(ResolveProgramModule(
            QStringLiteral("libqozip.so"), QUORILO_ZIP_LIBRARY_ENTRY, "No archives"));
        library = entry ? entry() : nullptr;
    });
    return library;
}
