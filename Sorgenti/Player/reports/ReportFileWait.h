#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class SharedReportFile;

// The one wait for a report file that other players share. It tries every 10 ms, shows the
// wait window with the number of failed tries and, after the setting TimeOut (seconds) of the
// Environment section, asks whether to go on waiting or to write into another file.

// What a wait waits for.
enum class ReportWaitMode : int {
    AppendLocked = 1, // open the report for appending under its exclusive lock
    LockFileAbsent = 2, // until the named lock file is gone
};

// The number of failed tries after which the wait times out: TimeOut's leading number times
// 100, halves to even, within the 32-bit range ("45" gives 4500, "abc" 0, "-1" -100).
std::int32_t ReportWaitLimit(const QString &timeOut);
// The same for the current setting.
std::int32_t ReportWaitLimit();
// The wait window's text for a limit: "In attesa di accedere al file (max 45 secondi)...".
QString FileWaitText(std::int32_t limit);
// The time-out box's text.
QString ReportWaitTimeOutText();

// The wait window. The wait shows it (loading it first) before its second try, sets the count
// of failed tries at every try after that, and unloads it when it ends. No event loop runs
// meanwhile, so the window repaints itself when shown and when the count changes.
class FileWaitWindow
{
public:
    virtual ~FileWaitWindow();
    virtual void showFailedTries(const QString &count) = 0;
    virtual void unload() = 0;
};
// The installed window (nullptr: the wait shows none); answers the previous one.
FileWaitWindow *setFileWaitWindow(FileWaitWindow *window);

// Waits in mode AppendLocked or LockFileAbsent; any other mode returns at once.
// - AppendLocked: on return file is open on path for appending under the lock, or closed with
//   file.error() set when the file cannot be opened for writing at all (a missing folder, no
//   right to write): only a file another player holds is waited for. After a time-out answered
//   with Cancel the user picks another file, which is waited on and locked the same way; path
//   then names it.
// - LockFileAbsent: on return no entry of the name path existed at the last look, or path holds
//   the HTML file the user chose after a time-out (the caller sees the changed name).
//   beforeTry runs before each look, so that the caller can recover an abandoned lock file.
void WaitForReportFile(QString &path, int mode, SharedReportFile &file,
                       const std::function<void()> &beforeTry = {});

// Returns once the engine's monotonic clock has advanced by milliseconds, sleeping meanwhile.
void BusyWait(int milliseconds);
// The sleep of BusyWait; tests install one that moves their clock. An empty function puts the
// thread's real sleep back. Answers the previous one.
using WaitSleeper = std::function<void(int milliseconds)>;
WaitSleeper setWaitSleeper(WaitSleeper sleeper);
