#include "TestDriver.h"

#include <QLibrary>
#include <QtGlobal>

#include <cstdio>

void LoadTestDriver()
{
    const QString path = qEnvironmentVariable("QUORILO_TEST_DRIVER");
    if (path.isEmpty())
        return;
    // The library stays loaded for the rest of the run: its objects live in the program.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    using Start = void (*)();
    const auto start = reinterpret_cast<Start>(library.resolve("quorilo_test_driver_start"));
    if (!start) {
        std::fprintf(stderr, "qoplayer: test driver %s not loaded: %s\n", qPrintable(path),
                     qPrintable(library.errorString()));
        return;
    }
    start();
}
