/*
 * Polls for a report file in one loop with two tests: opening it under its lock, or finding a lock
 * file gone. Failed tries are counted against a limit derived from the TimeOut setting, and past
 * it a box leads either to more waiting or to another file name, handed back through path. The
 * loop runs in the calling thread and sleeps between tries, with the window and the sleep function
 * taken from process-wide slots that the setters swap.
 */
#include "ReportFileWait.h"

#include "SharedReportFile.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/CommonDialogs.h"
#include "core/NumericValue.h"
#include "core/PlayerSettings.h"
#include "engine/EngineClock.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sys/stat.h>

FileWaitWindow::~FileWaitWindow() = default;

namespace {

// At 10 ms a pause, 100 tries make about one second. ReportWaitLimit multiplies by 100 and
// FileWaitText divides by 100 on that basis, so the three must change together.
constexpr int kTryPauseMs = 10;
constexpr qint32 kSaveFlags = 2054; // prompt before overwriting, no read-only box, path must exist

FileWaitWindow *&installedWindow()
{
    static FileWaitWindow *window = nullptr;
    return window;
}

WaitSleeper &installedSleeper()
{
    static WaitSleeper sleeper;
    return sleeper;
}

bool entryExists(const QString &path)
{
    // lstat looks at the entry itself, so a link whose target is gone still counts as existing.
    // Any failure of the call counts as absent, not only a missing name.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The user must name another file: the save dialog comes back until a name is given.
QString askForOtherFile(ReportWaitMode mode)
{
    const bool html = mode == ReportWaitMode::LockFileAbsent;
    const QString extension = html ? QStringLiteral("htm") : QStringLiteral("txt");
    const QString filter = html
        ? QStringLiteral("File html (htm)|*.htm|Tutti i files (*.*)|*.*")
        : QStringLiteral("File di testo (txt)|*.txt|Tutti i files (*.*)|*.*");
    for (;;) {
        const QString name
            = ShowFileDialog(nullptr, QStringLiteral("Salva rapporto..."), extension, QString(),
                             filter, 1, kSaveFlags, QStringLiteral("Save"), QString());
        if (!name.isEmpty())
            return name;
    }
}

// True for Retry.
bool askToWaitLonger()
{
    setPointer(PointerShape::Normal);
    messageService().beep();
    const MessageAnswer answer
        = MsgBox(ReportWaitTimeOutText(), MessageButtons::RetryCancel, MessageIcon::Warning);
    setPointer(PointerShape::Busy);
    return answer == MessageAnswer::Retry;
}

} // namespace

std::int32_t ReportWaitLimit(const QString &timeOut)
{
    const double tries = LeadingNumericValue(timeOut) * 100.0;
    // NaN has to leave here: clamp would hand it back unchanged, and converting it to an integer
    // is undefined.
    if (std::isnan(tries))
        return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(roundHalfEven(std::clamp(tries, low, high)));
}

std::int32_t ReportWaitLimit()
{
    return ReportWaitLimit(GetEnvironmentSetting(QStringLiteral("TimeOut")));
}

QString FileWaitText(std::int32_t limit)
{
    return QStringLiteral("In attesa di accedere al file (max %1 secondi)...").arg(limit / 100);
}

QString ReportWaitTimeOutText()
{
    return QStringLiteral(
        "Il TimeOut di attesa è scaduto. E' possibile continuare l'attesa premendo Riprova. "
        "Premere Annulla per salvare il rapporto in un altro file. Se necessario, è possibile "
        "aumentare il valore di TimeOut modificando il file di registro del programma. "
        "Contattare l'amministratore del questionario per ulteriori informazioni.");
}

FileWaitWindow *setFileWaitWindow(FileWaitWindow *window)
{
    return std::exchange(installedWindow(), window);
}

WaitSleeper setWaitSleeper(WaitSleeper sleeper)
{
    return std::exchange(installedSleeper(), std::move(sleeper));
}

void BusyWait(int milliseconds)
{
    const EngineClock &clock = engineClock();
    const std::int64_t start = clock.elapsedMilliseconds();
    for (;;) {
        // What is left is measured again after each sleep, so one that ends early is followed by
        // another for the rest. An installed sleeper must move the engine's clock, or this loop
        // never ends.
        const std::int64_t left = milliseconds - (clock.elapsedMilliseconds() - start);
        if (left <= 0)
            return;
        if (installedSleeper())
            installedSleeper()(int(left));
        else
            QThread::msleep(static_cast<unsigned long>(left));
    }
}

void WaitForReportFile(QString &path, int mode, SharedReportFile &file,
                       const std::function<void()> &beforeTry)
{
    if (mode != int(ReportWaitMode::AppendLocked) && mode != int(ReportWaitMode::LockFileAbsent))
        return;
    const auto waitMode = ReportWaitMode(mode);
    FileWaitWindow *window = installedWindow();
    bool shown = false;

    // The setting is read for each wait, once a try has failed: a free file costs nothing.
    std::optional<std::int64_t> limit;
    std::int64_t failed = 0;
    for (;;) {
        if (waitMode == ReportWaitMode::AppendLocked) {
            if (file.open(path, /*lock=*/true) != SharedReportFile::OpenResult::Held)
                break; // opened, or cannot be opened at all: the caller reports that
        } else {
            if (beforeTry)
                beforeTry();
            if (!entryExists(path))
                break;
        }
        if (!limit)
            limit = ReportWaitLimit();
        // With a limit of 4500 the box appears at failure 4501. A limit of 0 or less brings it at
        // the first failure.
        if (++failed > *limit) {
            if (askToWaitLonger()) {
                // The count restarts at 2, not 0, so with a limit of 4500 the next box comes after
                // 4499 more failures.
                failed = 2;
            } else {
                path = askForOtherFile(waitMode);
                // path now names the report the user chose, not a lock file, so waiting for it to
                // be absent would be wrong.
                if (waitMode == ReportWaitMode::LockFileAbsent)
                    break;
                // The chosen file may be shared as well: it is waited for in the same way.
                limit.reset();
                failed = 0;
                continue;
            }
        }
        if (window) {
            window->showFailedTries(QString::number(failed));
            shown = true;
        }
        BusyWait(kTryPauseMs);
    }
    // unload is called only if this wait has shown the window; a first try that succeeds never
    // touches it.
    if (shown)
        window->unload();
}
