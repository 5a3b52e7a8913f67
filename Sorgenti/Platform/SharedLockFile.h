#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/types.h>

// The lock file that players on many machines take before they change a file they share (a
// questionnaire archive, a report archive, the HTML report): a file whose existence is the lock
// and whose content names its holder.
//
// - It appears with its holder already written in it (CreateLockFile), so a waiter never finds
//   a lock that names nobody. The holder is the host name (for people who look at the folder),
//   the machine's identity (MachineIdentity: lab PCs cloned from one image share a host name,
//   not a boot id), the process and its start, the time, and the caller's notes.
// - While it is held, a thread of the holder touches it every quarter of the stale age (every
//   two seconds at most), with the file server's time: a live holder's lock never goes stale,
//   however long a write to the share stalls, also for waiters whose stale age is shorter.
// - A lock of this machine is abandoned as soon as its process has ended (a live one is waited
//   for); a lock of another machine once the server's time is past its time stamp by more than
//   the stale age (the waiter's own clock plays no part: ServerTimeNowMs). A lock without a
//   machine identity, left by an older player, is judged by its age alone.
// - An abandoned lock is taken over by renaming it to a name of its own: of all the waiters,
//   under any account, only one rename succeeds. The winner hands the moved file to the
//   caller's handler (which may keep what it holds) and removes it; a moved file whose taker
//   died on the way is handled the same way by the next holder: at once when the taker was a
//   process of this machine (its name says which), else once it is stale.
// - A rename that moved a newer lock than the one judged (another waiter was quicker, and a new
//   holder came) judges what it moved in its turn: a live holder's lock goes back under its
//   name, the same file, so that its holder never loses it and never leaves its files behind.
// - A lock that names this process but that it does not hold is abandoned: one given back after
//   this process had let it go.
// - A holder releases, and cleans up, only what is provably still its own: its lock, while the
//   name is still the file it created (device and inode). Before it publishes its work it asks
//   isStillOurs(); a holder that was stopped past the stale age and taken over then gives up.
class SharedLockFile
{
public:
    explicit SharedLockFile(QString path, int staleSeconds = 300);
    ~SharedLockFile();
    SharedLockFile(const SharedLockFile &) = delete;
    SharedLockFile &operator=(const SharedLockFile &) = delete;

    const QString &path() const { return m_path; }

    // One try to create the lock, with the notes written after the holder. 0, EEXIST while
    // another holds it, or the errno.
    int tryCreate(const QList<QByteArray> &notes = {});
    bool isHeld() const { return m_fd >= 0; }
    // True while the lock's name still is the file this object created.
    bool isStillOurs() const;
    // Rewrites what the lock says, with new notes.
    void setNotes(const QList<QByteArray> &notes);
    // Removes the lock when it is still ours, and stops keeping it fresh.
    void release();

    // The content of a lock file: its holder and its notes. described is false for a file of
    // another form (an older player's, or one holding something else altogether).
    struct Holder
    {
        bool described = false;
        QByteArray host;
        QByteArray machine;
        qint64 pid = -1;
        qint64 startTime = -1;
        QList<QByteArray> notes;
        // The value of a "key=value" note, or empty.
        QByteArray note(const QByteArray &key) const;
    };
    static Holder readHolder(const QByteArray &content);
    // What a lock of this process says, with the notes.
    static QByteArray holderText(const QList<QByteArray> &notes);

    // Called by the one waiter that took an abandoned lock over, with the lock's content and the
    // name it was moved to; answers true when it moved or removed that file itself, else the
    // file is removed after it.
    using TakenOver = std::function<bool(const QByteArray &content, const QByteArray &movedName)>;
    // Takes over the lock at path when it is abandoned. True when it is gone (taken over here,
    // or not there at all); false while it is held, or another waiter took it over first.
    static bool takeOverAbandoned(const QString &path, int staleSeconds,
                                  const TakenOver &handle = {});
    // Handles and removes the moved files of takers that died before they had done so; call it
    // holding the lock. Answers how many there were.
    static int sweepTakenOver(const QString &path, int staleSeconds, const TakenOver &handle = {});
    // The start of the names a lock is moved to when it is taken over.
    static QString takenOverPrefix(const QString &path);

    // How often a held lock is touched, in milliseconds.
    static int refreshIntervalMs(int staleSeconds);

    // The places in a takeover where tests step in: the lock judged abandoned (its file still
    // held open, its name not moved yet), and the name just moved aside.
    enum class TakeOverStage { Judged, Moved };
    using TakeOverObserver = std::function<void(TakeOverStage)>;
    // Installs the observer (empty: none); answers the previous one.
    static TakeOverObserver setTakeOverObserver(TakeOverObserver observer);

private:
    void startRefreshing();
    void stopRefreshing();

    QString m_path;
    int m_staleSeconds = 300;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_refresher;
};
