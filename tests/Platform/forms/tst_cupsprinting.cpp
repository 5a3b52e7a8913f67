/*
 * Prints PageDocuments through QtPrinterSystem, both to a queue of a private CUPS scheduler and
 * straight to a file, and reads the resulting PDFs back. The scheduler is started and the printer
 * system swapped in before the first test, and both are undone after the last. Page counts and
 * page texts show that the whole document arrived in order.
 */
#include <QtTest>

#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "support/CupsScheduler.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

// Printing through the system's print queue: a CUPS scheduler of the test's own, on a private
// socket with its own configuration, spool and a queue whose backend writes each job into a file.
class tst_CupsPrinting : public QObject
{
    Q_OBJECT

private:
    CupsScheduler m_cups;
    // The printer system that was in place before the tests, held here so that it can be put back.
    std::unique_ptr<PrinterSystem> m_previous;

    QString path(const QString &name) const { return m_cups.path(name); }

    // Leaves the document ended and ready for printDoc(). Each page has its own text, so a lost or
    // swapped page shows.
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
        // An empty answer means the scheduler runs. A reason that starts with "cupsd" skips the
        // tests; any other one fails them.
        const QString why = m_cups.start();
        if (why.startsWith(u"cupsd"))
            QSKIP(qPrintable(why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_previous = setPrinterSystem(std::make_unique<QtPrinterSystem>());
    }

    void cleanupTestCase()
    {
        // Still null if initTestCase left before the swap; there is then nothing to restore.
        if (m_previous)
            setPrinterSystem(std::move(m_previous));
        m_cups.stop();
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
        // The backend writes the job file on its own time after printDoc() has handed the job
        // over, so the file is read only after this wait.
        QVERIFY2(m_cups.waitForJob(), "the queue wrote no job");
        const QString jobFile = m_cups.jobFile();
        QCOMPARE(PdfTools::pageCount(jobFile), 2);
        QVERIFY(PdfTools::text(jobFile, 1, 1).contains(u"Prima pagina della coda"));
        QVERIFY(PdfTools::text(jobFile, 2, 2).contains(u"Seconda pagina della coda"));
    }

    void aPrintFileIsAWholePdfOrNothing()
    {
        PageDocument doc;
        twoPages(doc);
        // The old contents are no PDF, so the page count below proves that they were replaced.
        const QString printFile
            = writeTestFile(path(QStringLiteral("stampa.prt")), "stampa precedente");
        doc.setOutputFile(printFile);
        QVERIFY(doc.printDoc());
        QCOMPARE(PdfTools::pageCount(printFile), 2);
        QVERIFY(PdfTools::text(printFile).contains(u"Seconda pagina della coda"));
        doc.setOutputFile(path(QStringLiteral("missing/stampa.prt")));
        QVERIFY(!doc.printDoc());
        QCOMPARE(doc.error(), int(PageDocument::ErrorFile));
        // Names with a leading dot are listed only with QDir::Hidden; the empty list shows that no
        // temporary file was left by either print.
        QCOMPARE(QDir(m_cups.folder())
                     .entryList({QStringLiteral(".stampa*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // The system's printing writes a new print file as a report file is written: 0666 less the
    // umask, not the 0600 of a temporary file.
    void aNewPrintFileHasTheModeOfAReport()
    {
        PageDocument doc;
        twoPages(doc);
        const QString printFile = path(QStringLiteral("nuova.prt"));
        QFile::remove(printFile);
        doc.setOutputFile(printFile);
        // 0666 without the bits of 027 is 0640. The umask holds for the whole process, so it is
        // put back before any check can leave the function.
        const mode_t previous = ::umask(027);
        const bool printed = doc.printDoc();
        ::umask(previous);
        QVERIFY2(printed, qPrintable(doc.errorDescription()));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(printFile).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0640);
        QCOMPARE(PdfTools::pageCount(printFile), 2);
    }
};

QTEST_MAIN(tst_CupsPrinting)
#include "tst_cupsprinting.moc"
