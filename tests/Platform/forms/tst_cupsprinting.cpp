#include <QtTest>

#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

// Printing through the system's print queue: a CUPS scheduler of the test's own, on a private
// socket with its own configuration, spool and a queue whose backend writes each job into a file.
class tst_CupsPrinting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_socket;
    QString m_jobFile;
    std::unique_ptr<PrinterSystem> m_previous;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    bool write(const QString &name, const QByteArray &text)
    {
        return !writeTestFile(path(name), text).isEmpty();
    }

    bool schedulerRunning()
    {
        bool ok = false;
        const QString answer = PdfTools::run(
            QStringLiteral("lpstat"), {QStringLiteral("-h"), m_socket, QStringLiteral("-r")}, &ok);
        return ok && answer.contains(u"is running");
    }

    void twoPages(PageDocument &doc)
    {
        doc.setPaperSize(PageDocument::PaperA4);
        doc.setMarginLeft(1418);
        doc.setMarginTop(1418);
        QVERIFY(doc.beginDoc());
        doc.print(QStringLiteral("Prima pagina della coda"));
        doc.newPage();
        doc.print(QStringLiteral("Seconda pagina della coda"));
        doc.endDoc();
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        const QString cupsd = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        const QString lpadmin = QStandardPaths::findExecutable(
            QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (cupsd.isEmpty() || lpadmin.isEmpty())
            QSKIP("cupsd or lpadmin is not installed (cups-daemon, cups-client)");
        QVERIFY(m_dir.isValid());
        // The backend runs as the scheduler's user: it must reach the folder and write the jobs.
        QFile::setPermissions(m_dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        QDir root(m_dir.path());
        for (const char *folder :
             {"conf/ppd", "spool", "cache", "state", "tmp", "log", "out", "bin/backend"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        QFile::setPermissions(path(QStringLiteral("out")), QFileDevice::Permissions(0x7777));
        for (const char *part : {"filter", "daemon", "notifier", "monitor", "cgi-bin", "driver"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(part),
                        path(QStringLiteral("bin/") + QLatin1String(part)));
        QVERIFY(
            write(QStringLiteral("bin/backend/qofile"),
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'file qofile \"Unknown\" \"File\"'; exit 0; fi\n"
                  "out=\"${DEVICE_URI#qofile:}\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi"
                  " && mv \"$out.part\" \"$out\"\n"));
        QFile::setPermissions(path(QStringLiteral("bin/backend/qofile")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        m_socket = path(QStringLiteral("cups.sock"));
        const QByteArray allowAll = "  Order allow,deny\n  Allow all\n";
        QVERIFY(write(QStringLiteral("cupsd.conf"),
                      "Listen " + m_socket.toUtf8()
                          + "\nLogLevel info\nBrowsing No\n"
                            "WebInterface No\nDefaultAuthType None\n<Location />\n"
                          + allowAll + "</Location>\n<Location /admin>\n" + allowAll
                          + "</Location>\n<Policy default>\n  <Limit All>\n" + allowAll
                          + "  </Limit>\n</Policy>\n"));
        const QByteArray dir = m_dir.path().toUtf8();
        QVERIFY(write(QStringLiteral("cups-files.conf"),
                      "ServerRoot " + dir + "/conf\nRequestRoot " + dir + "/spool\nCacheDir " + dir
                          + "/cache\nStateDir " + dir + "/state\nTempDir " + dir
                          + "/tmp\nAccessLog " + dir + "/log/access_log\nErrorLog " + dir
                          + "/log/error_log\nPageLog " + dir + "/log/page_log\nServerBin " + dir
                          + "/bin\nDataDir /usr/share/cups\n"));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd,
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       path(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                       path(QStringLiteral("cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000))
            QSKIP("cupsd could not be started");
        QDeadlineTimer deadline(15000);
        while (!schedulerRunning() && !deadline.hasExpired()
               && m_cupsd.state() == QProcess::Running)
            QTest::qWait(100);
        if (!schedulerRunning()) {
            QFile log(path(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            const QByteArray why = m_cupsd.readAll() + log.readAll().right(2000);
            QSKIP(qPrintable(QStringLiteral("cupsd did not start: ") + QString::fromUtf8(why)));
        }
        m_jobFile = path(QStringLiteral("out/job.pdf"));
        bool ok = false;
        const QString answer = PdfTools::run(
            lpadmin,
            {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), QStringLiteral("qopdf"),
             QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("qofile:") + m_jobFile},
            &ok);
        QVERIFY2(ok, qPrintable(answer));
        // Qt's print support reaches the scheduler through libcups, which reads this first.
        qputenv("CUPS_SERVER", m_socket.toUtf8());
        m_previous = setPrinterSystem(std::make_unique<QtPrinterSystem>());
    }

    void cleanupTestCase()
    {
        if (m_previous)
            setPrinterSystem(std::move(m_previous));
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
    }

    void aTwoPageDocumentReachesTheQueue()
    {
        QVERIFY(QPrinterInfo::availablePrinterNames().contains(u"qopdf"));
        PageDocument doc;
        doc.setDevice(QStringLiteral("qopdf"));
        QCOMPARE(doc.error(), 0);
        doc.setDocName(QStringLiteral("Quorilo Player - prova"));
        twoPages(doc);
        QVERIFY2(doc.printDoc(), qPrintable(doc.errorDescription()));
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(m_jobFile) && !deadline.hasExpired())
            QTest::qWait(200);
        QVERIFY2(QFile::exists(m_jobFile), "the queue wrote no job");
        QCOMPARE(PdfTools::pageCount(m_jobFile), 2);
        QVERIFY(PdfTools::text(m_jobFile, 1, 1).contains(u"Prima pagina della coda"));
        QVERIFY(PdfTools::text(m_jobFile, 2, 2).contains(u"Seconda pagina della coda"));
    }

    void aPrintFileIsAWholePdfOrNothing()
    {
        PageDocument doc;
        twoPages(doc);
        const QString printFile
            = writeTestFile(path(QStringLiteral("stampa.prt")), "stampa precedente");
        doc.setOutputFile(printFile);
        QVERIFY(doc.printDoc());
        QCOMPARE(PdfTools::pageCount(printFile), 2);
        QVERIFY(PdfTools::text(printFile).contains(u"Seconda pagina della coda"));
        doc.setOutputFile(path(QStringLiteral("missing/stampa.prt")));
        QVERIFY(!doc.printDoc());
        QCOMPARE(doc.error(), int(PageDocument::ErrorFile));
        QCOMPARE(
            QDir(m_dir.path()).entryList({QStringLiteral(".stampa*")}, QDir::Files | QDir::Hidden),
            QStringList());
    }
};

QTEST_MAIN(tst_CupsPrinting)
#include "tst_cupsprinting.moc"
