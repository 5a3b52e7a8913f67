#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>
#include <sys/types.h>

class QProcess;

// Every program linked with the test helpers (the tests, the tools, the fuzz targets, the
// benchmarks) runs in a private home of its own, made before main() whoever started it: HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR name folders
// in a new folder of the system's temporary folder (TMPDIR), so neither the program nor anything
// it starts reads or writes the user's settings, working folder or recent lists. A program started
// by one that made such a home keeps the environment it was given (the variable
// QUORILO_TEST_HOME names that home). The program that made the home removes it when it ends.

// The private home of this program.
QString testHomeFolder();

// The variable that names a private home to the programs a test starts.
inline constexpr char TestHomeVariable[] = "QUORILO_TEST_HOME";

// Pins what a test must not take from the machine: the locale (Italian; both the default one and
// the one of the numbers the user sees) and 15 twips per pixel. Call it first in initTestCase().
void prepareTestEnvironment(QLocale locale = QLocale(QLocale::Italian, QLocale::Italy));

// Writes a fixture file whole (replacing one that is there) and answers its path; a test that
// cannot write its own fixture stops.
QString writeTestFile(const QString &path, const QByteArray &contents);

// A server a test starts (a display, a printing scheduler) ends with the test program,
// however the program ends: one left behind by a crashed test would keep its display or port,
// and the output CTest reads, until CTest's time-out. For a QProcess before its start():
void endWithTestProgram(QProcess &process);
// The same in a child the test forked itself, called first in the child with the test's pid.
void endWithTestProgram(pid_t testProgram);

// File permissions do not bind root, as which CI runs the tests. A test of what a refused file
// or folder does calls WITH_FILE_PERMISSIONS() first: where permissions do not bind this
// process, the current test function (and row) runs again in a copy of this program that keeps
// no right over files beyond an ordinary account's, and the test takes that run's result.
// runWithoutFileRights() answers nothing where permissions bind this process, else the copy's
// output when it failed, or an empty text.
std::optional<QString> runWithoutFileRights();
#define WITH_FILE_PERMISSIONS()                                                                    \
    do {                                                                                           \
        if (const std::optional<QString> copyFailed = runWithoutFileRights()) {                    \
            QVERIFY2(copyFailed->isEmpty(), qPrintable(*copyFailed));                              \
            return;                                                                                \
        }                                                                                          \
    } while (false)
