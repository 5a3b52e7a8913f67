/*
 * Builds a folder tree, a backend script and two configuration files in a temporary folder, then
 * runs cupsd on them in the foreground. start() must come first and goes in a fixed order: files,
 * process, a wait until lpstat reports the scheduler up, the queue, and last the environment
 * variable. A printed job then passes from the scheduler to the script, which puts it at
 * jobFile(), where waitForJob() polls for it. The temporary folder and the process are shared by
 * all these steps, and stop(), also run by the destructor, ends the process before the folder
 * goes.
 */
#pragma once

#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A CUPS scheduler of the test's own, on a private socket with its own configuration and spool,
// with one queue "qopdf" whose backend writes each job (a PDF) into jobFile(). Qt's print support
// reaches it through CUPS_SERVER, which start() sets for the process.
class CupsScheduler
{
public:
    CupsScheduler() = default;
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;
    ~CupsScheduler() { stop(); }

    static QString queueName() { return QStringLiteral("qopdf"); }
    // One fixed path for every job: a later job replaces the file of the one before.
    QString jobFile() const { return path(QStringLiteral("out/job.pdf")); }
    QString folder() const { return m_dir.path(); }

    // Empty when the scheduler runs with its queue; otherwise why it could not be started.
    QString start()
    {
        // With explicit folders given, findExecutable() does not search PATH, which often lacks
        // /usr/sbin for ordinary users.
        const QString cupsd = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        const QString lpadmin = QStandardPaths::findExecutable(
            QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (cupsd.isEmpty() || lpadmin.isEmpty())
            return QStringLiteral("cupsd or lpadmin is not installed (cups-daemon, cups-client)");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        // The backend runs as the scheduler's user: it must reach the folder and write the jobs.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::ExeOther;
        // QTemporaryDir creates its folder for the owner alone, so without this a scheduler or
        // backend under another user could not enter it.
        QFile::setPermissions(m_dir.path(), readable);
        QDir root(m_dir.path());
        for (const char *sub :
             {"conf/ppd", "spool", "cache", "state", "tmp", "log", "out", "bin/backend"}) {
            if (!root.mkpath(QLatin1String(sub)))
                return QStringLiteral("cannot make the scheduler's folders");
        }
        // Qt's permission flags take one hex digit per class (owner, user, group, other), so
        // 0x7777 lets any user create and rename files here.
        QFile::setPermissions(path(QStringLiteral("out")), QFileDevice::Permissions(0x7777));
        // ServerBin below points cupsd at this bin folder for its helper programs, so the
        // installed ones are linked in. The backend folder is a real one, holding just the script
        // written next.
        for (const char *part : {"filter", "daemon", "notifier", "monitor", "cgi-bin", "driver"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(part),
                        path(QStringLiteral("bin/") + QLatin1String(part)));
        // Without arguments a backend has to list its devices; otherwise it gets the job as a file
        // in argument 6 or, lacking that, on standard input. The target comes from the device URI:
        // qofile:/tmp/x/out/job.pdf gives /tmp/x/out/job.pdf. The data goes to a ".part" file
        // first and is renamed when complete, so that waitForJob() cannot see half a job.
        if (!write(QStringLiteral("bin/backend/qofile"),
                   "#!/bin/sh\n"
                   "if [ $# -eq 0 ]; then echo 'file qofile \"Unknown\" \"File\"'; exit 0; fi\n"
                   "out=\"${DEVICE_URI#qofile:}\"\n"
                   "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi"
                   " && mv \"$out.part\" \"$out\"\n"))
            return QStringLiteral("cannot write the backend");
        QFile::setPermissions(path(QStringLiteral("bin/backend/qofile")), readable);
        m_socket = path(QStringLiteral("cups.sock"));
        // Used for each location and for the policy, so that lpadmin can add the queue without a
        // password.
        const QByteArray allowAll = "  Order allow,deny\n  Allow all\n";
        const QByteArray dir = m_dir.path().toUtf8();
        if (!write(QStringLiteral("cupsd.conf"),
                   "Listen " + m_socket.toUtf8()
                       + "\nLogLevel info\nBrowsing No\n"
                         "WebInterface No\nDefaultAuthType None\n<Location />\n"
                       + allowAll + "</Location>\n<Location /admin>\n" + allowAll
                       + "</Location>\n<Policy default>\n  <Limit All>\n" + allowAll
                       + "  </Limit>\n</Policy>\n")
            || !write(QStringLiteral("cups-files.conf"),
                      "ServerRoot " + dir + "/conf\nRequestRoot " + dir + "/spool\nCacheDir " + dir
                          + "/cache\nStateDir " + dir + "/state\nTempDir " + dir
                          + "/tmp\nAccessLog " + dir + "/log/access_log\nErrorLog " + dir
                          + "/log/error_log\nPageLog " + dir + "/log/page_log\nServerBin " + dir
                          + "/bin\nDataDir /usr/share/cups\n"))
            return QStringLiteral("cannot write the scheduler's configuration");
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        endWithTestProgram(m_cupsd);
        // -f keeps cupsd in the foreground. If it went into the background, the process started
        // here would end, and both the loop below and stop() would lose track of it.
        m_cupsd.start(cupsd,
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       path(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                       path(QStringLiteral("cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000))
            return QStringLiteral("cupsd could not be started");
        QDeadlineTimer deadline(15000);
        // Started does not mean listening yet, so lpstat is asked again every 100 ms. The loop
        // also ends early when cupsd quits, for instance over a configuration error.
        while (!running() && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running)
            QTest::qWait(100);
        // Asked once more, because the loop may have ended through the deadline or the process's
        // end. The error text joins cupsd's own output with the last 2000 bytes of its log.
        if (!running()) {
            QFile log(path(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            const QByteArray why = m_cupsd.readAll() + log.readAll().right(2000);
            return QStringLiteral("cupsd did not start: ") + QString::fromUtf8(why);
        }
        bool ok = false;
        // -E after -p enables the queue and makes it accept jobs; placed before -p it would ask
        // for encryption instead. If this fails, cupsd keeps running until stop().
        const QString answer = PdfTools::run(
            lpadmin,
            {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), queueName(),
             QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("qofile:") + jobFile()},
            &ok);
        if (!ok)
            return QStringLiteral("lpadmin failed: ") + answer;
        // Qt's print support reaches the scheduler through libcups, which reads this first.
        qputenv("CUPS_SERVER", m_socket.toUtf8());
        return {};
    }

    // Asks cupsd to end, and kills it after 10 seconds. The last wait collects a killed process
    // and returns at once if the first wait succeeded. Calling this twice, or without start(),
    // does nothing further.
    void stop()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // Waits for the queue to write its job; true when it did.
    bool waitForJob(int milliseconds = 30000) const
    {
        // Goes by the file's existence alone, so a file left by an earlier job counts at once;
        // remove it before waiting for the next. qWait() keeps the event loop turning meanwhile.
        QDeadlineTimer deadline(milliseconds);
        while (!QFile::exists(jobFile()) && !deadline.hasExpired())
            QTest::qWait(200);
        return QFile::exists(jobFile());
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    bool write(const QString &name, const QByteArray &text)
    {
        return !writeTestFile(path(name), text).isEmpty();
    }

    // lpstat must both succeed and say so: "scheduler is not running" does not contain "is
    // running" and gives false.
    bool running()
    {
        bool ok = false;
        const QString answer = PdfTools::run(
            QStringLiteral("lpstat"), {QStringLiteral("-h"), m_socket, QStringLiteral("-r")}, &ok);
        return ok && answer.contains(u"is running");
    }

    // Declared before the process, so it is destroyed after it, and the folder outlives the
    // scheduler that works in it.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_socket;
};
