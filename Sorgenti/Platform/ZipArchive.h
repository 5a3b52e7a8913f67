#pragma once

#include "Platform/MessageService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Result codes of the zip layer. 0 is success; every other value is a number shown to the user,
// except -4 (the user cancelled an overwrite question), -7 (an entry was written with a
// compression or encryption method this layer does not read, as archives of old editors were)
// and -11 (the commit check found the archive's lock taken over by another player before the
// rewrite was put in place: nothing was changed, and the caller starts again under a new lock).
namespace ZipResult {
constexpr int Ok = 0;
constexpr int Cancelled = -4;
constexpr int OldFormat = -7;
constexpr int DiskFull = -10;
constexpr int LockLost = -11;
constexpr int WriteProtected = 105;
constexpr int OutOfMemory = 108;
constexpr int ArchiveNotFound = 2;
constexpr int NotAnArchive = 3;
constexpr int WrongPassword = 4;
constexpr int Damaged = 5;
constexpr int UnsafeEntry = 6; // absolute name, "..", a link or an implausible size
constexpr int ReadError = 7;
constexpr int WriteError = 8;
constexpr int Busy = 9; // another player holds the archive's lock
} // namespace ZipResult

// A password-protected ZIP archive as the player uses it: open with a password, test, count,
// extract by name pattern into one folder, add one file under its bare name. Each operation
// opens the file once, reads all it needs from that descriptor and closes it; nothing stays open
// between calls.
//
// Entries are extracted flat, by their title only (the part after the last "/" or "\"), under
// the lower-case form of that title, as regular files with mode 0600. Entries with absolute
// names, "..", links or implausible sizes make the whole archive unusable: the test fails and an
// extraction writes nothing. Names are matched without regard to case.
class ZipArchive
{
public:
    // Asked before a file of the target folder is replaced; the name is the file's lower-case
    // title. Yes replaces it, No skips the entry, Cancel ends the extraction with -4.
    using OverwriteQuestion = std::function<MessageAnswer(const QString &fileName)>;

    ZipArchive();

    // The archive password, never shown or logged.
    void setPassword(const QString &password);
    // Sets the archive path; 0 when it names a readable ZIP archive.
    int open(const QString &archivePath);
    QString archivePath() const { return m_path; }

    // True when every entry is acceptable, the entries together declare no more than the
    // ceiling, and each reads back with its checksum under the password.
    bool test();
    // The same without reading the entries whole: true when the archive's directory is
    // consistent, every entry is acceptable, the entries together declare no more than the
    // ceiling, and every entry opens under the password and yields its first bytes. A damaged
    // entry is then found by the extraction's own checksum check (Damaged), which removes what
    // it wrote.
    bool check();
    // The number of entries; 0 when the archive cannot be read.
    int count();
    // Extracts every entry whose title matches pattern ("*.*" every entry, or a name with the
    // wildcards * and ?) into targetFolder, which is created (mode 0700) when missing. A pattern
    // that matches nothing is no error. On failure nothing this call wrote is left behind.
    // Before anything is written, entries that together declare more than the ceiling give
    // UnsafeEntry, and more than the folder's free space DiskFull; an entry that yields more
    // bytes than it declared is stopped (Damaged) with no more than its declared size written.
    int extract(const QString &targetFolder, const QString &pattern);
    // Adds one file under its bare name, replacing an entry of that name (in any case), encrypted
    // with the password. The path may be enclosed in double quotes. The archive is rewritten
    // into a new file beside itself (every write checked and flushed to the disk, the old file's
    // owner, group and mode kept) and renamed over the old one, so a failure or a crash leaves
    // the old archive whole. A link to an archive rewrites the link's target, unless links are
    // not followed (setLinksFollowed), when it is refused as NotAnArchive. Callers that share
    // the archive with other players hold its ArchiveLock around the read, change and write.
    // An empty file is an archive without entries only when emptyFileIsNewArchive is set: a
    // caller that created the file itself, to lock it before the first add.
    int addFile(const QString &filePath, bool emptyFileIsNewArchive = false);
    // The names of the archive's entries as stored, folders included; empty when it cannot be
    // read (code receives why).
    QStringList entryNames(int *code = nullptr);

    // The archive a path names: the path itself, or the final target of a symbolic link to a
    // regular file (followLinks; without it any link is NotAnArchive). NotAnArchive for a link
    // to anything else, ArchiveNotFound when nothing is there.
    static int resolveArchivePath(const QString &path, QString &target, bool followLinks = true);
    // Whether a path that is a symbolic link stands for its target (the default: a questionnaire
    // may be opened through a link) or is no archive at all (NotAnArchive): a report archive is
    // never read or rewritten through a link, so the file a link points to stays as it is.
    void setLinksFollowed(bool followed) { m_followLinks = followed; }
    // The start of the names of the copies addFile writes beside an archive (followed by six
    // characters): hidden, so that a user never mistakes one for a questionnaire.
    static QString rewriteCopyPrefix(const QString &archivePath);
    // Removes the copies that writers killed during a rewrite left beside the archive: those no
    // live writer holds a lock on, and any older than staleSeconds. Call it holding the archive's
    // lock. Answers how many were removed.
    static int removeLeftoverCopies(const QString &archivePath, int staleSeconds);
    // Ends the current operation; kept so callers read like the design.
    void idle() { }

    void setOverwriteQuestion(OverwriteQuestion question) { m_overwrite = std::move(question); }
    // Asked by addFile just before the rewritten archive is renamed over the old one: false
    // (the lock it was written under is no longer this player's) leaves the old archive as it
    // is and answers LockLost. Empty: no check.
    using CommitCheck = std::function<bool()>;
    void setCommitCheck(CommitCheck check) { m_commitCheck = std::move(check); }

    // The most the entries of one archive may declare together, in bytes.
    void setCeiling(qint64 bytes) { m_ceiling = bytes; }
    qint64 ceiling() const { return m_ceiling; }
    static constexpr qint64 DefaultCeiling = qint64(4) * 1024 * 1024 * 1024;
    // Called during an extraction with the bytes written so far and the bytes the extraction
    // will write (first with 0, then after every piece written).
    using Progress = std::function<void(qint64 done, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // The question the main window asks: "Il file ... è già esistente. Vuoi sovrascriverlo?".
    static MessageAnswer askOverwrite(const QString &fileName);

    // Entries larger than this are refused as implausible.
    static constexpr qint64 MaxEntrySize = qint64(2) * 1024 * 1024 * 1024 - 1;
    static constexpr qint64 MaxEntries = 65535;

    // The title under which an entry name is extracted, or an empty text when the name is
    // refused (absolute, "..", empty or "." title).
    static QString safeTitle(const QString &entryName);
    static bool matches(const QString &pattern, const QString &title);

private:
    QByteArray m_password;
    QString m_path;
    OverwriteQuestion m_overwrite;
    CommitCheck m_commitCheck;
    qint64 m_ceiling = DefaultCeiling;
    bool m_followLinks = true;
    Progress m_progress;
};
