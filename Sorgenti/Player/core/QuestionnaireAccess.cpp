/*
 * Decides whether an extracted questionnaire may be opened, from the rules in its ini file. The
 * rules run in a fixed order: version, login, validity period, remaining openings; the first that
 * fails ends the check. The login picks an index into the user list, and that same index selects
 * the period and the count that apply and tells DecrementFunctionUses whose opening to take. The
 * windows come from protectionPages() and only report what was typed; the handlers passed here
 * judge it. The target's use counts and compilation code are filled only once every rule has
 * passed.
 */
#include "QuestionnaireAccess.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/NumericValue.h"
#include "core/ProtectedCommands.h"
#include "core/ProtectionPages.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/WebAddresses.h"

#include <QStringList>

#include <limits>

namespace {

// FileVersion must equal this number exactly: a lower one gets the "older version" message, a
// higher one the "newer version" message.
constexpr int SupportedVersion = 350;

// Clamps before narrowing, so that an oversized count keeps its sign: 40000 becomes 32767, where a
// plain cast would give -25536, which the access check would read as unlimited.
qint16 toInt16(std::int64_t value)
{
    return qint16(std::clamp<std::int64_t>(value, std::numeric_limits<qint16>::min(),
                                           std::numeric_limits<qint16>::max()));
}

std::optional<QDate> parseDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okD = false, okM = false, okY = false;
    const int d = parts.at(0).trimmed().toInt(&okD);
    const int m = parts.at(1).trimmed().toInt(&okM);
    const int y = parts.at(2).trimmed().toInt(&okY);
    // The date is built before the conversions are checked, which does no harm: toInt() gives 0 on
    // failure, and the test below rejects both failed conversions and impossible dates such as
    // 31/02/2024.
    const QDate date(y, m, d);
    if (!okD || !okM || !okY || !date.isValid())
        return std::nullopt;
    return date;
}

// An empty text is midnight, while a malformed one gives no value; IsOutsidePeriod treats the two
// differently. "9:30" gives 09:30:00 because the seconds start at 0, and "24:00" is refused by
// QTime.
std::optional<QTime> parseTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QTime(0, 0, 0);
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QTime time(values[0], values[1], values[2]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void inform(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    // The open command may be running under the busy pointer, so it is reset before the modal box
    // waits for the user.
    setPointer(PointerShape::Normal);
    MsgBox(text, MessageButtons::Ok, icon);
}

} // namespace

ProtectionRecord ParseUserLine(const QString &value)
{
    const QStringList f = value.split(QLatin1Char(';'));
    auto field = [&f](int i) {
        return i < f.size() ? f.at(i) : QString();
    };
    ProtectionRecord user;
    user.UserName = field(0);
    user.Password = field(1);
    // An empty field must be tested before the number is read, since -1 stands for unlimited
    // openings and 0 for none left. "anna;x;3" gives 3 openings and four empty period fields;
    // "anna;x" gives -1.
    user.Accesses = field(2).isEmpty() ? qint16(-1) : toInt16(LeadingWholeValue(field(2)));
    user.StartDate = field(3);
    user.StartTime = field(4);
    user.EndDate = field(5);
    user.EndTime = field(6);
    return user;
}

// Unlimited openings are written as -1, not as an empty field. The closing separator makes
// ParseUserLine see an eighth, empty part, which it ignores.
QString UserLine(const ProtectionRecord &user)
{
    const QChar sep = QLatin1Char(';');
    return user.UserName + sep + user.Password + sep + QString::number(user.Accesses) + sep
        + user.StartDate + sep + user.StartTime + sep + user.EndDate + sep + user.EndTime + sep;
}

QList<ProtectionRecord> ReadUserList(const QString &iniPath)
{
    // The list starts with one empty record so that callers can use element 0 without a check. If
    // User0 is missing, that record stays: it asks for no login, but its 0 openings still stop the
    // access check.
    QList<ProtectionRecord> users {ProtectionRecord()};
    // A questionnaire lists a handful of users; the bound keeps a garbled file from looping.
    for (int n = 0; n <= std::numeric_limits<qint16>::max(); ++n) {
        const QString value = ReadIniString(iniPath, QStringLiteral("Protection"),
                                            QStringLiteral("User") + QString::number(n), {});
        if (value.isEmpty())
            break;
        // User0 overwrites the record already there; from User1 on the list grows by one, so an
        // index always equals the number in the key.
        if (n >= users.size())
            users.resize(n + 1);
        users[n] = ParseUserLine(value);
    }
    return users;
}

// If two users share the same name and password, the first one wins, and with it that user's
// period and count. The index returned is also the number of the user's key in the ini.
std::optional<int> MatchLogin(const QList<ProtectionRecord> &users, const QString &userName,
                              const QString &password)
{
    for (qsizetype i = 0; i < users.size(); ++i) {
        const ProtectionRecord &u = users.at(i);
        if (u.UserName.compare(userName, Qt::CaseInsensitive) == 0
            && u.Password.compare(password, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return std::nullopt;
}

bool IsOutsidePeriod(const ProtectionRecord &user, const QDateTime &now)
{
    if (user.StartDate.isEmpty() && user.StartTime.isEmpty() && user.EndDate.isEmpty()
        && user.EndTime.isEmpty())
        return false;
    // Milliseconds are dropped so that the last second counts in full: with an end of 18:00:00, a
    // clock at 18:00:00.400 is still inside.
    const QDateTime current(now.date(),
                            QTime(now.time().hour(), now.time().minute(), now.time().second()));
    bool outside = false;
    // Without a valid date this side stays open and its time is not looked at, so a bad time
    // matters only beside a good date.
    if (const auto date = parseDate(user.StartDate)) {
        const auto time = parseTime(user.StartTime);
        if (!time)
            return true;
        outside = current < QDateTime(*date, *time);
    }
    if (const auto date = parseDate(user.EndDate)) {
        const auto time = parseTime(user.EndTime);
        if (!time)
            return true;
        // Keeps a failed start test and adds the end test. The end itself is still inside; an end
        // date without a time means its midnight, so 31/12/2024 alone ends at 00:00:00 of that
        // day.
        outside = outside || current > QDateTime(*date, *time);
    }
    return outside;
}

bool CheckQuestionnaireAccess(const QString &iniPath, const QString &archiveFile,
                              Questionnaire &target)
{
    if (!FileExists(iniPath)) {
        inform(QStringLiteral("Impossibile trovare il file di inizializzazione. Probabilmente il "
                              "file .QRL è stato rinominato. Assegnare al file il nome originale "
                              "e riprovare."));
        return false;
    }

    bool result = false;
    const double version = LeadingNumericValue(
        ReadIniString(iniPath, QStringLiteral("Questionnaire"), QStringLiteral("FileVersion"), {}));
    if (version < SupportedVersion) {
        inform(QStringLiteral("Impossibile continuare: il file %1 è stato creato con una versione "
                              "precedente di Quorilo Editor. Convertirlo nel nuovo formato e "
                              "riprovare.")
                   .arg(archiveFile));
    } else if (version > SupportedVersion) {
        inform(QStringLiteral("Il file %1 è stato creato con una versione successiva di Quorilo "
                              "Editor.\r\n\r\nCollegati al sito %2 per verificare la "
                              "disponibilità di un aggiornamento del programma.")
                   .arg(archiveFile, ProductSiteAddress()));
    } else {
        // The rules run in a lambda called on the spot, so that each return leaves the rules but
        // still reaches the deletion of the ini below. A return from the function itself would
        // skip it.
        [&] {
            const QList<ProtectionRecord> users = ReadUserList(iniPath);
            // One user with a name or a password is enough to ask everyone for a login.
            const bool loginNeeded = std::any_of(users.cbegin(), users.cend(), [](const auto &u) {
                return !u.UserName.isEmpty() || !u.Password.isEmpty();
            });

            // Without a login the rules of user 0 apply; ReadUserList guarantees that element 0
            // exists.
            int user = 0;
            if (loginNeeded) {
                // The handler runs at each press of "&Ok". A wrong pair keeps the window open for
                // another try; a match stores the user's index for the steps below.
                const bool passed = protectionPages().show(
                    {ProtectionWindow::Questionnaire, ProtectionPage::Password, {}},
                    [&](const QString &name, const QString &password) {
                        if (const auto match = MatchLogin(users, name, password)) {
                            user = *match;
                            return true;
                        }
                        inform(WrongPasswordText());
                        return false;
                    });
                if (!passed)
                    return;
            }

            const ProtectionRecord &u = users.at(user);
            if (IsOutsidePeriod(u, QDateTime::currentDateTime())) {
                // This page only informs: its handler refuses every "&Ok", and the answer of
                // show() is not needed because the questionnaire stays closed either way.
                protectionPages().show(
                    {ProtectionWindow::Questionnaire, ProtectionPage::DateTime, {}},
                    [](const QString &, const QString &) { return false; });
                return;
            }

            // A negative count means unlimited openings, so neither the page nor the decrement
            // takes place. A count of 0 still shows the page, where "&Ok" explains that the
            // openings are used up.
            if (u.Accesses >= 0) {
                const QString count = QString::number(u.Accesses);
                const bool passed = protectionPages().show(
                    {ProtectionWindow::Questionnaire, ProtectionPage::Accesses, count},
                    [&](const QString &, const QString &) {
                        if (LeadingNumericValue(count) < 1) {
                            inform(ExhaustedAccessesText());
                            return false;
                        }
                        // The opening is taken only on "&Ok", so cancelling costs nothing. If it
                        // cannot be taken, the window stays open and the questionnaire is not
                        // opened.
                        if (!DecrementFunctionUses(false, user, archiveFile, target)) {
                            setPointer(PointerShape::Normal);
                            return false;
                        }
                        return true;
                    });
                if (!passed)
                    return;
            }

            // The loop below indexes -4 to -1, so the bounds must be in place first; the array is
            // reset only when they differ.
            if (target.FunctionUseCounts.lower() != -4 || target.FunctionUseCounts.upper() != -1)
                target.FunctionUseCounts.reset(-4, -1);
            // The keys carry positive numbers: element -4 is read from Function4, element -1 from
            // Function1.
            for (int i = -4; i <= -1; ++i)
                target.FunctionUseCounts[i].Accesses = toInt16(LeadingWholeValue(
                    ReadIniString(iniPath, QStringLiteral("Protection"),
                                  QStringLiteral("Function") + QString::number(-i), {})));
            target.CompilationCode = ReadIniString(iniPath, QStringLiteral("Questionnaire"),
                                                   QStringLiteral("CompilationCode"), {});
            result = true;
        }();
    }

    // The ini holds the author's passwords in the clear: it goes on every outcome.
    DeleteFiles(iniPath, false);
    return result;
}

// Writes straight into the open document; changed() is not emitted here.
bool CheckQuestionnaireAccess(const QString &iniPath, const QString &archiveFile)
{
    return CheckQuestionnaireAccess(iniPath, archiveFile, AppQuestionnaire().data());
}
