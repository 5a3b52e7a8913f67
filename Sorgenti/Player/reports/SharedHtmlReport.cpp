#include "SharedHtmlReport.h"

#include "reports/HtmlDetailPage.h"
#include "reports/ReportFileAppend.h"
#include "reports/ReportFileWait.h"
#include "reports/SharedReportFile.h"

#include "Platform/LockFiles.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/SharedLockFile.h"
#include "Platform/WholeWrite.h"
#include "core/CommonDialogs.h"
#include "core/Files.h"
#include "core/NumericValue.h"
#include "core/PlayerSettings.h"
#include "core/Questionnaire.h"
#include "engine/EngineClock.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray usersMarker = QByteArrayLiteral("<!--QopUsers=");
const QByteArray idMarker = QByteArrayLiteral("<!--QopQuestionnaireID=");
const QByteArray markerEnd = QByteArrayLiteral("-->");
// The date follows the line break after the creation date: text that escaping never produces,
// so a title that holds the phrase cannot be taken for it.
const QByteArray updateMarker = QByteArrayLiteral("<br>\r\nUltimo aggiornamento: ");
const QByteArray tableEnd = QByteArrayLiteral("</table>");
constexpr int dateLength = 20;
constexpr qint32 saveFlags = 2054; // prompt before overwriting, no read-only box, path must exist

HtmlUpdateObserver &installedObserver()
{
    static HtmlUpdateObserver observer;
    return observer;
}

void reached(HtmlUpdateStage stage)
{
    if (installedObserver())
        installedObserver()(stage);
}

QByteArray nameOf(const QString &path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString titleOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A name beside the report for this attempt's new report: unique to the attempt, since host
// names and process numbers repeat on lab PCs cloned from one image.
QString temporaryNameOf(const QString &path)
{
    return path + QLatin1Char('.') + QString::fromLatin1(UniqueToken()) + QStringLiteral(".tmp");
}

// Reads a whole regular file of at most MaxHtmlReportBytes. Answers 0, ENOENT or the errno.
int readReport(const QString &path, QByteArray &content, mode_t *mode = nullptr)
{
    content.clear();
    const int fd = ::open(nameOf(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (st.st_size > MaxHtmlReportBytes)
        error = EFBIG;
    if (!error) {
        if (mode)
            *mode = st.st_mode & 07777;
        content.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        for (;;) {
            if (done == content.size())
                content.resize(done + 65536); // the file grew meanwhile
            const ssize_t n = ::read(fd, content.data() + done, std::size_t(content.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0)
                break;
            done += n;
            if (done > MaxHtmlReportBytes) {
                error = EFBIG;
                break;
            }
        }
        content.truncate(done);
    }
    ::close(fd);
    if (error)
        content.clear();
    return error;
}

// The outcome of one pass under the lock.
struct Pass
{
    enum Outcome { Written, LockTaken, LockLost, OtherQuestionnaire, Failed } outcome = Failed;
    int error = 0;
    HtmlReportMarker missing = HtmlReportMarker::None;
    QString detail;
};

// What the lock notes besides its holder: the temporary file and the detail page the update
// writes (empty until it is named), so that a player that takes an abandoned lock over removes
// them.
QList<QByteArray> lockNotes(const QString &temporary, const QString &page)
{
    return {"temporary=" + QFile::encodeName(titleOf(temporary)),
            "page=" + QFile::encodeName(titleOf(page))};
}

// A file this update created, removed on failure only while its name is still that file: once
// a player has taken the lock over, the name may be its own. A second descriptor holds the file
// until the update is over, so that its inode number cannot go to another player's new file of
// the same name once it has been removed.
class OwnFile
{
public:
    OwnFile() = default;
    ~OwnFile()
    {
        close();
        if (m_held >= 0)
            ::close(m_held);
    }
    OwnFile(const OwnFile &) = delete;
    OwnFile &operator=(const OwnFile &) = delete;

    // Creates path exclusively, 0666 less the umask as every report file; 0 or the errno.
    int create(const QString &path)
    {
        m_name = nameOf(path);
        m_fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      0666);
        if (m_fd < 0)
            return errno;
        m_held = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (m_held < 0 || ::fstat(m_fd, &m_stat) != 0) {
            const int error = errno;
            ::unlink(m_name.constData());
            m_name.clear();
            return error;
        }
        return 0;
    }
    // Writes the whole content, synced to the disk when asked, with the mode when it is given;
    // 0 or the errno.
    int write(const QByteArray &bytes, bool sync, std::optional<mode_t> mode = std::nullopt)
    {
        IgnoreFileSizeLimitSignal();
        if (!WriteWhole(m_fd, bytes.constData(), bytes.size()))
            return errno;
        if (mode && ::fchmod(m_fd, *mode) != 0)
            return errno;
        if (sync && ::fdatasync(m_fd) != 0 && errno != EINVAL)
            return errno;
        return 0;
    }
    // Closes the descriptor written through; 0 or the errno of a failed close (a write that a
    // server refused late).
    int close()
    {
        if (m_fd < 0)
            return 0;
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) != 0 && errno != EINTR ? errno : 0;
    }
    void removeIfOurs()
    {
        close();
        struct stat now;
        if (!m_name.isEmpty() && ::lstat(m_name.constData(), &now) == 0
            && now.st_dev == m_stat.st_dev && now.st_ino == m_stat.st_ino)
            ::unlink(m_name.constData());
        m_name.clear();
    }
    void keep() { m_name.clear(); }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_held = -1;
    struct stat m_stat = {};
};

// Claims the first free page name with an exclusive create; the page then exists, empty. The
// lock names each candidate before it is created, so that a page this update made is never
// left behind by a player that dies.
int claimDetailPage(const QString &path, const QString &temporary, SharedLockFile &held,
                    OwnFile &file, QString &page)
{
    for (int n = FirstFreeDetailNumber(path); n < INT_MAX; n = FirstFreeDetailNumber(path, n + 1)) {
        const QString candidate = DetailFileName(path, n);
        held.setNotes(lockNotes(temporary, candidate));
        const int error = file.create(candidate);
        if (error == 0) {
            page = candidate;
            return 0;
        }
        if (error != EEXIST) {
            held.setNotes(lockNotes(temporary, QString()));
            return error;
        }
    }
    return EEXIST;
}

// What is done with an abandoned lock of the report that this player has moved aside (as
// moved): a report left in it (players that move the report into the lock leave it so) is
// renamed back when the report is missing and otherwise kept as the first free "<lock
// name><n>"; any other lock's temporary file goes, and its detail page unless the report
// already links to it. Answers true when the moved file was dealt with here.
bool handleTakenOverLock(const QByteArray &content, const QByteArray &moved, const QString &report)
{
    const QString lock = ReportLockFile(report);
    if (content.startsWith("<html>")) {
        if (!FileExists(report))
            return ::rename(moved.constData(), nameOf(report).constData()) == 0;
        // Both exist: the one in the lock may hold rows the other lacks, so it is kept.
        for (int i = 1; i < INT_MAX; ++i) {
            const QByteArray kept = nameOf(lock + QString::number(i));
            if (::link(moved.constData(), kept.constData()) == 0) {
                ::unlink(moved.constData());
                return true;
            }
            if (errno != EEXIST)
                return true; // left beside the lock, where a person finds it
        }
        return true;
    }
    const SharedLockFile::Holder holder = SharedLockFile::readHolder(content);
    if (!holder.described)
        return false;
    // Only files of this report's folder whose names fit what an update makes.
    const QString folder = folderOf(report);
    const QString temporary = QFile::decodeName(holder.note("temporary"));
    const QString reportTitle = titleOf(report);
    if (!temporary.contains(QLatin1Char('/'))
        && temporary.startsWith(reportTitle + QLatin1Char('.'))
        && temporary.endsWith(QLatin1String(".tmp")))
        ::unlink(nameOf(folder + temporary).constData());
    // The update's page goes too, unless the report already links to it.
    const QString page = QFile::decodeName(holder.note("page"));
    const QString stem = titleOf(DetailFileName(report, 0)).chopped(8);
    if (!page.isEmpty() && !page.contains(QLatin1Char('/')) && page.startsWith(stem)
        && page.endsWith(QLatin1String(".htm"))) {
        QByteArray current;
        readReport(report, current);
        if (!current.contains("<a href=\"" + HtmlLinkTarget(page) + "\">"))
            ::unlink(nameOf(folder + page).constData());
    }
    return false;
}

Pass updateUnderLock(const QString &path, const QString &lock, const HtmlReportSource &source,
                     const QDateTime &now)
{
    Pass pass;
    const QString temporary = temporaryNameOf(path);
    SharedLockFile held(lock, StaleLockSeconds());
    if (const int error = held.tryCreate(lockNotes(temporary, QString()))) {
        pass.outcome = error == EEXIST ? Pass::LockTaken : Pass::Failed;
        pass.error = error;
        return pass;
    }
    reached(HtmlUpdateStage::LockCreated);
    SharedLockFile::sweepTakenOver(lock, StaleLockSeconds(),
                                   [&path](const QByteArray &content, const QByteArray &moved) {
                                       return handleTakenOverLock(content, moved, path);
                                   });

    QByteArray report;
    mode_t mode = 0666;
    const int readError = readReport(path, report, &mode);
    const bool exists = readError != ENOENT;
    if (exists && readError) {
        pass.error = readError;
        return pass;
    }
    if (exists) {
        const std::optional<QString> id = ReadHtmlQuestionnaireId(report);
        if (!id || *id != source.questionnaire.CompilationCode) {
            pass.outcome = Pass::OtherQuestionnaire;
            pass.missing = id ? HtmlReportMarker::None : HtmlReportMarker::QuestionnaireId;
            return pass;
        }
        pass.missing = MissingHtmlReportMarker(report);
    }

    OwnFile pageFile;
    QString page;
    if (const int error = claimDetailPage(path, temporary, held, pageFile, page)) {
        pass.error = error;
        return pass;
    }
    reached(HtmlUpdateStage::LockTaken);

    OwnFile temporaryFile;
    // A failure, or a lock that another player took over meanwhile (it may have removed what
    // this update wrote, and the report may have grown): what is still this update's goes, and
    // a lost lock is no failure for the user, only a new start from reading the report.
    const auto fail = [&](int error) {
        pageFile.removeIfOurs();
        temporaryFile.removeIfOurs();
        pass.outcome = held.isStillOurs() ? Pass::Failed : Pass::LockLost;
        pass.error = error;
        return pass;
    };
    // The page first: a row never links to a page that is not there.
    if (int error = pageFile.write(HtmlDetailPage(source, now), false);
        error || (error = pageFile.close()))
        return fail(error);

    if (pass.missing == HtmlReportMarker::None) {
        if (exists)
            InsertHtmlUserRow(report, source, page, now);
        else
            report = NewHtmlReport(source, page, now);
        int error = temporaryFile.create(temporary);
        if (!error)
            error = temporaryFile.write(report, /*sync=*/true,
                                        exists ? std::optional<mode_t>(mode) : std::nullopt);
        if (!error)
            error = temporaryFile.close();
        if (error)
            return fail(error);
        reached(HtmlUpdateStage::TemporaryWritten);
        if (!held.isStillOurs())
            return fail(0);
        if (::rename(nameOf(temporary).constData(), nameOf(path).constData()) != 0)
            return fail(errno);
        temporaryFile.keep();
        reached(HtmlUpdateStage::Renamed);
    }
    pageFile.keep();
    pass.outcome = Pass::Written;
    pass.detail = page;
    return pass;
}

void warn(const QString &text)
{
    setPointer(PointerShape::Normal);
    MsgBox(text, MessageButtons::Ok, MessageIcon::Warning);
    setPointer(PointerShape::Busy);
}

QString chooseOtherReport()
{
    for (;;) {
        const QString name = ShowFileDialog(
            nullptr, QStringLiteral("Salva rapporto..."), QStringLiteral("htm"), QString(),
            QStringLiteral("File html (htm)|*.htm|Tutti i files (*.*)|*.*"), 1, saveFlags,
            QStringLiteral("Save"), QString());
        if (!name.isEmpty())
            return name;
    }
}

QByteArray widthText(int width)
{
    return QByteArray::number(width);
}

} // namespace

QString ReportLockFile(const QString &path)
{
    const qsizetype cut = std::min<qsizetype>(3, titleOf(path).size());
    const QString lock = path.chopped(cut) + QStringLiteral("~tm");
    return lock == path ? path + QStringLiteral("~tm") : lock;
}

HtmlColumnWidths HtmlUsersColumnWidths(int fieldCount)
{
    const int f = std::max(0, fieldCount);
    HtmlColumnWidths widths;
    widths.field = 95 / (f + 1);
    widths.last = 95 - f * widths.field;
    return widths;
}

QByteArray HtmlReportHeader(const Questionnaire &questionnaire, const QDateTime &now)
{
    const QByteArray date = HtmlDateText(now).toLatin1();
    QByteArray head;
    head += "<html>\r\n\r\n<!--QopUsers=00000-->\r\n";
    head += idMarker + HtmlText(questionnaire.CompilationCode) + "-->\r\n\r\n<head>\r\n";
    const QByteArray title = HtmlText(HtmlReportTitle(questionnaire));
    head += "<title>" + title + "</title>\r\n";
    head += HtmlHeadLines();
    head += "\r\n<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n\r\n";
    head += "<p align=\"center\"><font face=\"Verdana\"><big><strong>File di rapporto</strong>"
            "</big></font></p>\r\n";
    head += "<p><small><font face=\"Verdana\">Titolo questionario: " + title + "<br>\r\n";
    head += "Argomento: " + HtmlText(HtmlReportTopic(questionnaire)) + "<br>\r\n";
    head += "Autore: " + HtmlText(questionnaire.QuestionnaireHeader.Info[11])
        + "</font></small></p>\r\n";
    head += "<p><small><font face=\"Verdana\">Rapporto creato il: " + date + "<br>\r\n";
    head += "Ultimo aggiornamento: " + date + "</font></small></p>\r\n";
    return head;
}

QByteArray HtmlUsersTableHeader(const Questionnaire &questionnaire)
{
    const BoundedArray<UserDataField> &fields = questionnaire.UserDataFields;
    const HtmlColumnWidths widths = HtmlUsersColumnWidths(fields.upper());
    QByteArray table;
    table += "<table border=\"0\" width=\"100%\" cellpadding=\"0\">\r\n<tr>\r\n";
    table += "<td width=\"5\" bgcolor=\"#000080\" align=\"center\"><font face=\"Verdana\"></font>"
             "</td>\r\n";
    for (int i = 1; i <= fields.upper(); ++i)
        table += "<td width=\"" + widthText(widths.field)
            + "\" bgcolor=\"#000080\" align=\"center\"><small><font color=\"#FFFFFF\" "
              "face=\"Verdana\"><strong>"
            + HtmlText(fields[i].Name) + "</strong></font></small></td>\r\n";
    table += "<td width=\"" + widthText(widths.last)
        + "\" bgcolor=\"#000080\" align=\"center\"><small><font color=\"#FFFFFF\" "
          "face=\"Verdana\"><strong>Dettagli</strong></font></small></td>\r\n";
    table += "</tr>\r\n</table>\r\n";
    return table;
}

QString HtmlMarkerMissingText(HtmlReportMarker marker)
{
    QString tag;
    switch (marker) {
    case HtmlReportMarker::None:
        return {};
    case HtmlReportMarker::QuestionnaireId:
        tag = QStringLiteral("<!--QopQuestionnaireID=");
        break;
    case HtmlReportMarker::Users:
        tag = QStringLiteral("<!--QopUsers=");
        break;
    case HtmlReportMarker::LastUpdate:
        tag = QStringLiteral("Ultimo aggiornamento:");
        break;
    case HtmlReportMarker::TableEnd:
        tag = QStringLiteral("</table>");
        break;
    }
    return QStringLiteral("Si è verificato un errore interno durante la creazione del rapporto "
                          "HTML. Tag %1 non trovato, il file potrebbe essere stato modificato "
                          "manualmente.")
        .arg(tag);
}

namespace {

// The first place of needle in bytes from `from` on, or -1; glibc's memmem keeps a search
// through a report of many megabytes to a fraction of its reading.
qsizetype findIn(const QByteArray &bytes, const QByteArray &needle, qsizetype from = 0)
{
    if (from < 0 || from > bytes.size())
        return -1;
    const void *found = ::memmem(bytes.constData() + from, std::size_t(bytes.size() - from),
                                 needle.constData(), std::size_t(needle.size()));
    return found ? static_cast<const char *>(found) - bytes.constData() : -1;
}

struct MarkerPlaces
{
    HtmlReportMarker missing = HtmlReportMarker::None;
    qsizetype countStart = -1;
    qsizetype countEnd = -1;
    qsizetype dateStart = -1;
    qsizetype tableEndAt = -1;
};

MarkerPlaces findMarkers(const QByteArray &report)
{
    MarkerPlaces places;
    const qsizetype users = findIn(report, usersMarker);
    // The count ends on its own line: a "-->" further down belongs to another marker.
    const qsizetype usersEnd
        = users < 0 ? -1 : findIn(report, markerEnd, users + usersMarker.size());
    const qsizetype lineEnd = users < 0 ? -1 : findIn(report, QByteArrayLiteral("\n"), users);
    if (usersEnd < 0 || (lineEnd >= 0 && lineEnd < usersEnd)) {
        places.missing = HtmlReportMarker::Users;
        return places;
    }
    places.countStart = users + usersMarker.size();
    places.countEnd = usersEnd;
    const qsizetype update = findIn(report, updateMarker);
    if (update < 0 || update + updateMarker.size() + dateLength > report.size()) {
        places.missing = HtmlReportMarker::LastUpdate;
        return places;
    }
    places.dateStart = update + updateMarker.size();
    places.tableEndAt = findIn(report, tableEnd);
    if (places.tableEndAt < 0)
        places.missing = HtmlReportMarker::TableEnd;
    return places;
}

// The count's leading digits; beyond the 32-bit range it stays at its largest.
qint32 countOf(QByteArrayView digits)
{
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            break;
        value = std::min<qint64>(value * 10 + (c - '0'), INT_MAX);
    }
    return qint32(value);
}

} // namespace

HtmlReportMarker MissingHtmlReportMarker(const QByteArray &report)
{
    return findMarkers(report).missing;
}

HtmlReportMarker InsertHtmlUserRow(QByteArray &report, const HtmlReportSource &source,
                                   const QString &detailPath, const QDateTime &now,
                                   qsizetype *caret)
{
    const MarkerPlaces places = findMarkers(report);
    if (places.missing != HtmlReportMarker::None)
        return places.missing;
    const qint32 previous = countOf(
        QByteArrayView(report).sliced(places.countStart, places.countEnd - places.countStart));
    const qint32 n = previous == INT_MAX ? INT_MAX : previous + 1;
    const QByteArray colour = n % 2 == 1 ? QByteArrayLiteral("#E6E6FF") : "#F4F4FF";

    const BoundedArray<UserDataField> &fields = source.questionnaire.UserDataFields;
    const HtmlColumnWidths widths = HtmlUsersColumnWidths(fields.upper());
    QByteArray row;
    row += "<tr>\r\n<td width=\"5\" bgcolor=\"" + colour
        + "\" align=\"center\"><small><small><font face=\"Verdana\">" + QByteArray::number(n)
        + "</font></small></small></td>\r\n";
    for (int i = 1; i <= fields.upper(); ++i)
        row += "<td width=\"" + widthText(widths.field) + "\" bgcolor=\"" + colour
            + "\"><small><small><font face=\"Verdana\">" + HtmlText(source.userDataValues.value(i))
            + "</font></small></small></td>\r\n";
    row += "<td width=\"" + widthText(widths.last) + "\" bgcolor=\"" + colour
        + "\" align=\"center\"><small><small><font face=\"Verdana\"><a href=\""
        + HtmlLinkTarget(titleOf(detailPath))
        + "\">Dettagli...</a></font></small></small></td>\r\n</tr>\r\n";

    // From the back, so that the earlier places stay where they were found.
    report.replace(places.tableEndAt, 0, row);
    report.replace(places.dateStart, dateLength, HtmlDateText(now).toLatin1().left(dateLength));
    const QByteArray count = QByteArray::number(n).rightJustified(5, '0');
    report.replace(places.countStart, places.countEnd - places.countStart, count);
    if (caret) {
        const qsizetype shift = count.size() - (places.countEnd - places.countStart);
        *caret = places.tableEndAt + shift + row.size() + tableEnd.size();
    }
    return HtmlReportMarker::None;
}

std::optional<QString> ReadHtmlQuestionnaireId(const QByteArray &report)
{
    const qsizetype at = report.indexOf(idMarker);
    if (at < 0)
        return std::nullopt;
    // Up to the marker's end, so that a code of another length than the usual 12 characters
    // (none at all, say) still recognises its own report.
    const qsizetype start = at + idMarker.size();
    const qsizetype end = report.indexOf(markerEnd, start);
    return QString::fromLatin1(end < 0 ? report.mid(start, 12) : report.mid(start, end - start));
}

QByteArray NewHtmlReport(const HtmlReportSource &source, const QString &detailPath,
                         const QDateTime &now)
{
    QByteArray report
        = HtmlReportHeader(source.questionnaire, now) + HtmlUsersTableHeader(source.questionnaire);
    qsizetype caret = report.size();
    InsertHtmlUserRow(report, source, detailPath, now, &caret);
    report.insert(caret, HtmlFooter());
    return report;
}

bool RecoverStaleLock(const QString &lock, const QString &report)
{
    return SharedLockFile::takeOverAbandoned(
        lock, StaleLockSeconds(), [&report](const QByteArray &content, const QByteArray &moved) {
            return handleTakenOverLock(content, moved, report);
        });
}

HtmlUpdateObserver setHtmlUpdateObserver(HtmlUpdateObserver observer)
{
    return std::exchange(installedObserver(), std::move(observer));
}

QString UpdateSharedHtmlReport(QString &path, const HtmlReportSource &source)
{
    for (;;) {
        const QString lock = ReportLockFile(path);
        QString waited = lock;
        SharedReportFile unused;
        WaitForReportFile(waited, int(ReportWaitMode::LockFileAbsent), unused,
                          [&] { RecoverStaleLock(lock, path); });
        if (waited != lock) {
            path = waited; // chosen after a time-out
            continue;
        }
        const Pass pass = updateUnderLock(path, lock, source, engineClock().now());
        switch (pass.outcome) {
        case Pass::LockTaken:
            continue; // another player was quicker: wait for it
        case Pass::LockLost:
            continue; // taken over while this player stood still: nothing failed, start again
        case Pass::Written:
            if (pass.missing != HtmlReportMarker::None)
                warn(HtmlMarkerMissingText(pass.missing));
            return pass.detail;
        case Pass::OtherQuestionnaire: {
            if (pass.missing != HtmlReportMarker::None)
                warn(HtmlMarkerMissingText(pass.missing));
            setPointer(PointerShape::Normal);
            MsgBox(QStringLiteral("Il file %1 è già esistente (è il rapporto di un altro "
                                  "questionario, in quanto gli ID sono differenti).\r\n\r\n"
                                  "Premi Ok per scegliere un altro nome.")
                       .arg(path),
                   MessageButtons::Ok, MessageIcon::Warning);
            const QString chosen = chooseOtherReport();
            setPointer(PointerShape::Busy);
            // The dialog has asked before overwriting: the chosen file is replaced.
            if (chosen != path && FileExists(chosen))
                DeleteFileExactly(chosen, false);
            path = chosen;
            continue;
        }
        case Pass::Failed:
            if (MsgBox(ReportSaveErrorText(pass.error), MessageButtons::RetryCancel,
                       MessageIcon::Warning)
                != MessageAnswer::Retry)
                return {};
            continue;
        }
    }
}
