/*
 * Decides whether a guarded command may run, either by comparing typed credentials or by spending
 * one of a limited number of uses. AuthorizeFunction picks the page to show and gives it a handler
 * that makes the check; for counted commands the handler calls DecrementFunctionUses. That
 * function locks the archive, extracts qofile.ini, lowers one number, puts the file back and only
 * then updates the questionnaire in memory. Its message boxes wait until the lock is released, and
 * a lock lost on the way makes the whole sequence start again.
 */
#include "ProtectedCommands.h"

#include "Platform/ArchiveLock.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/NumericValue.h"
#include "core/PlayerSettings.h"
#include "core/ProtectionPages.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireAccess.h"
#include "core/QuestionnaireArchive.h"
#include "core/ShowZipError.h"

#include <QDir>

#include <cerrno>
#include <functional>
#include <limits>
#include <optional>

namespace {

// Saturates instead of wrapping. A plain cast would turn a stored 40000 into -25536, and a
// negative count means unlimited uses; here it becomes 32767.
qint16 toInt16(std::int64_t value)
{
    return qint16(std::clamp<std::int64_t>(value, std::numeric_limits<qint16>::min(),
                                           std::numeric_limits<qint16>::max()));
}

void inform(const QString &text)
{
    setPointer(PointerShape::Normal);
    MsgBox(text);
}

// EWOULDBLOCK is not expected here, since the caller answers it with the in-use text. Any error
// not listed is reported as Busy.
int lockFailureCode(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ZipResult::WriteProtected;
    case ENOENT:
        return ZipResult::ArchiveNotFound;
    default:
        return ZipResult::Busy;
    }
}

QString inUseText(const QString &archive)
{
    return QStringLiteral("Impossibile continuare: il questionario ") + archive
        + QStringLiteral(" è in uso da un altro Quorilo Player. Riprovare tra qualche istante.");
}

QString notRegularText(const QString &archive)
{
    return QStringLiteral("Impossibile continuare: il file ") + archive
        + QStringLiteral(" non è un questionario valido di Quorilo: è un collegamento a un "
                         "elemento che non è un file.");
}

// The wait for another player's write-back: the setting TimeOut, in seconds.
int lockWaitMs()
{
    const double seconds = LeadingNumericValue(GetEnvironmentSetting(QStringLiteral("TimeOut")));
    // The default of 45 gives 45000 ms. Clamping to an hour before multiplying keeps the result
    // within an int, and a text that is not a number gives no wait at all.
    return int(std::clamp(seconds, 0.0, 3600.0) * 1000);
}

// A value no ini line can hold: tells a missing key from an empty one.
const QString &missingKey()
{
    static const QString marker(QChar(0xFFFF));
    return marker;
}

} // namespace

QString ExhaustedAccessesText()
{
    return QStringLiteral("Impossibile continuare: il numero di accessi disponibili è uguale a 0.")
        + QStringLiteral(
               "\r\n\r\nContattare l'autore del questionario per ulteriori informazioni.");
}

QString WrongPasswordText()
{
    return QStringLiteral("Impossibile continuare: la password inserita non è corretta.");
}

bool DecrementFunctionUses(bool countCommand, int functionIndex, const QString &archiveFile,
                           Questionnaire &questionnaire)
{
    const QString folder = TempFolder();
    const QString ini = JoinPath(folder, QStringLiteral("qofile.ini"));
    const QString named = archiveFile.isEmpty() ? questionnaire.QuestionnairePath : archiveFile;
    // Command -3 uses the key Function3, while a user's index is taken as it stands.
    const QString key = countCommand
        ? QStringLiteral("Function") + QString::number(qAbs(functionIndex))
        : QStringLiteral("User") + QString::number(functionIndex);

    // A box is shown only once the archive's lock is released: one left open by a respondent
    // would otherwise keep every other player of the class waiting.
    std::function<void()> notice;
    const auto later = [&notice](std::function<void()> show) {
        notice = std::move(show);
    };
    const auto zipError = [&later](int code) {
        later([code] { ShowZipError(code); });
    };

    // Answers true when the use is granted, false when it is refused, and nothing when the lock
    // was lost and the sequence must run again.
    const auto attempt = [&]() -> std::optional<bool> {
        // A link to the questionnaire reads and rewrites its target.
        QString archive;
        const int resolved = ZipArchive::resolveArchivePath(named, archive);
        if (resolved == ZipResult::NotAnArchive) {
            later([named] { inform(notRegularText(named)); });
            return false;
        }
        if (resolved != ZipResult::Ok) {
            zipError(resolved);
            return false;
        }
        // Read, change and write back as one step against other players sharing the archive.
        const int stale = StaleLockSeconds();
        // Taken on the resolved path, so players who reach the same archive through different
        // links contend for one lock. As a local object it is released on every return from the
        // attempt, before any notice is shown.
        const ArchiveLock lock(archive, lockWaitMs(), stale);
        if (!lock.isLocked()) {
            if (lock.error() == EWOULDBLOCK)
                later([named] { inform(inUseText(named)); });
            else
                zipError(lockFailureCode(lock.error()));
            return false;
        }
        ZipArchive::removeLeftoverCopies(archive, stale);
        ZipArchive &zip = AppZip();
        zip.setPassword(ArchivePassword());
        int code = zip.open(archive);
        if (code == ZipResult::Ok) {
            // An ini left by an earlier extraction has to go first, otherwise an old count could
            // be taken for the archive's own.
            if (FileExists(ini) && !DeleteFiles(ini, false)) {
                later([ini] { DeleteFiles(ini, true); });
                return false;
            }
            code = zip.extract(folder, QStringLiteral("qofile.ini"));
        }
        if (code != ZipResult::Ok) {
            zipError(code);
            zip.idle();
            return false;
        }

        // The marker separates two cases: a missing key is an internal error, while an empty
        // command value reads as 0 and is treated as exhausted.
        const QString value = ReadIniString(ini, QStringLiteral("Protection"), key, missingKey());
        if (value == missingKey()) {
            later([] {
                setPointer(PointerShape::Normal);
                MsgBox(QStringLiteral("Errore interno all'applicazione. Contattare immediatamente "
                                      "Corvaldix Software."),
                       MessageButtons::Ok, MessageIcon::Critical);
            });
            zip.idle();
            return false;
        }
        ProtectionRecord user;
        qint16 count = 0;
        if (countCommand) {
            count = toInt16(LeadingWholeValue(value));
        } else {
            user = ParseUserLine(value);
            count = user.Accesses;
        }

        auto &protection = questionnaire.FunctionProtection;
        // Tested with contains first, because operator[] on the map would add a record for a
        // command that has none. User openings never touch this map.
        const bool tracked = countCommand && protection.contains(functionIndex);
        if (count < 0) {
            // Unlimited in the archive: nothing to take.
            if (tracked)
                protection[functionIndex].Accesses = count;
            zip.idle();
            return true;
        }
        if (count == 0) {
            // Another player took the last one meanwhile.
            if (tracked)
                protection[functionIndex].Accesses = 0;
            later([] { inform(ExhaustedAccessesText()); });
            zip.idle();
            return false;
        }

        // The count is at least 1 here, so the result lies between 0 and 32766 and can never turn
        // negative, which would mean unlimited.
        const qint16 lowered = qint16(count - 1);
        QString line;
        if (countCommand) {
            line = QString::number(lowered);
        } else {
            // Only the count changes in the parsed record; the line is then rebuilt from the whole
            // record.
            user.Accesses = lowered;
            line = UserLine(user);
        }
        // The ini goes back into the archive only when it reads back as meant: a short or empty
        // ini would refuse the questionnaire at every later open.
        if (!WriteIniLine(ini, QStringLiteral("Protection"), key, line)
            || ReadIniString(ini, QStringLiteral("Protection"), key, missingKey(), 32767)
                != line.trimmed()) {
            zip.idle();
            zipError(ZipResult::DiskFull);
            return false;
        }
        // A player stopped past the stale age, whose lock another player took over, puts
        // nothing in place: it reads the count again under a new lock.
        zip.setCommitCheck([&lock] { return lock.isStillHeld(); });
        code = zip.addFile(QLatin1Char('"') + ini + QLatin1Char('"'));
        // The check refers to the local lock, so it is removed at once and cannot be called after
        // that lock is gone.
        zip.setCommitCheck({});
        zip.idle();
        if (code == ZipResult::LockLost)
            return std::nullopt;
        if (code != ZipResult::Ok) {
            zipError(code);
            return false;
        }
        // Done last, so that a failed write leaves the count in memory as it was.
        if (tracked)
            protection[functionIndex].Accesses = lowered;
        return true;
    };
    std::optional<bool> result;
    // Each round takes a new lock and reads the count again, so a retry never reuses a number from
    // the round that lost its lock.
    while (!(result = attempt()))
        notice = {};
    const bool outcome = *result;
    if (notice)
        notice();

    if (countCommand && FileExists(ini))
        DeleteFiles(ini, false);
    return outcome;
}

bool DecrementFunctionUses(bool countCommand, int functionIndex, const QString &archiveFile)
{
    return DecrementFunctionUses(countCommand, functionIndex, archiveFile,
                                 AppQuestionnaire().data());
}

// A user name or password takes precedence over the count: when either is set, both typed values
// must match, ignoring case, and no use is spent. Without them a negative count passes at once,
// and any other count goes to the page that shows the uses left.
bool AuthorizeFunction(int functionIndex, Questionnaire &questionnaire)
{
    const ProtectionRecord r = questionnaire.FunctionProtection.value(functionIndex);
    if (!r.Password.isEmpty() || !r.UserName.isEmpty()) {
        return protectionPages().show({ProtectionWindow::Command, ProtectionPage::Password, {}},
                                      [&r](const QString &user, const QString &password) {
                                          if (user.compare(r.UserName, Qt::CaseInsensitive) != 0
                                              || password.compare(r.Password, Qt::CaseInsensitive)
                                                  != 0) {
                                              inform(WrongPasswordText());
                                              return false;
                                          }
                                          return true;
                                      });
    }
    if (r.Accesses < 0)
        return true;
    const QString count = QString::number(r.Accesses);
    return protectionPages().show(
        {ProtectionWindow::Command, ProtectionPage::Accesses, count},
        [&](const QString &, const QString &) {
            // The count in memory refuses an exhausted command without opening the archive. When
            // it is 1 or more, the archive's own count still decides, since another player may
            // have spent uses meanwhile.
            if (LeadingNumericValue(count) < 1) {
                inform(ExhaustedAccessesText());
                return false;
            }
            // The empty path selects the questionnaire's own archive. The reason for a refusal has
            // already been shown by then, so only the pointer is restored.
            if (!DecrementFunctionUses(true, functionIndex, QString(), questionnaire)) {
                setPointer(PointerShape::Normal);
                return false;
            }
            return true;
        });
}

bool AuthorizeFunction(int functionIndex)
{
    return AuthorizeFunction(functionIndex, AppQuestionnaire().data());
}

bool PromptForPassword(const QString &password)
{
    const NormalPointerScope normal;
    InputRequest request;
    request.prompt = QStringLiteral("Inserire la password richiesta per questa operazione:");
    request.title = QStringLiteral("Password");
    request.password = true;
    for (;;) {
        const std::optional<QString> answer = messageService().input(request);
        // Cancelling and confirming an empty field both count as giving up, which is why an empty
        // password could never be matched. A wrong answer shows a message and asks again, without
        // a limit on attempts.
        if (!answer || answer->isEmpty())
            return false;
        if (answer->compare(password, Qt::CaseInsensitive) == 0)
            return true;
        MsgBox(QStringLiteral("La password specificata è errata."));
    }
}
