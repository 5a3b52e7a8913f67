// A message printed through the system's print queue: a CUPS scheduler of the test's own.

#include <QtTest>

#include "Platform/CommonDialogService.h"
#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "Platform/forms/RichTextControl.h"
#include "shell/ContextMenusFrm.h"
#include "shell/MessagePrint.h"
#include "support/CupsScheduler.h"
#include "support/PdfTools.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

// Prints a laid-out rich text message through the shared context menu into a private CUPS queue,
// then reads the job file back as a PDF. The scheduler starts first, and QtPrinterSystem then
// takes the place of the current printer system until cleanup puts that one back. The print dialog
// and message boxes are answered by scripts, so nothing waits for a user. The job file alone shows
// whether copies and page range reached the queue.
class tst_MessagePrintQueue : public QObject
{
    Q_OBJECT

    CupsScheduler m_cups;
    std::unique_ptr<PrinterSystem> m_previous;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        const QString why = m_cups.start();
        // A reason that begins with "cupsd" skips the tests, while other non-empty text fails
        // them.
        if (why.startsWith(u"cupsd"))
            QSKIP(qPrintable(why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_previous = setPrinterSystem(std::make_unique<QtPrinterSystem>());
    }

    void cleanupTestCase()
    {
        // An early exit from initTestCase leaves m_previous null, and then there is nothing to put
        // back.
        if (m_previous)
            setPrinterSystem(std::move(m_previous));
        m_cups.stop();
    }

    void twoCopiesOfTwoPagesReachTheQueueInOrder()
    {
        QString rtf = QStringLiteral("{\\rtf1\\fs24 ");
        // At 12 points, 120 paragraphs overflow one page, which the two-page range below needs.
        for (int i = 1; i <= 120; ++i)
            rtf += QStringLiteral("Riga della coda %1\\par ").arg(i);
        rtf += u'}';
        RichTextControl message;
        message.document()->SetRTFText(rtf);
        PageDocument layout;
        QVERIFY(LayOutMessagePages(*message.document(), layout));
        const int pages = layout.pageCount();
        QVERIFY(pages >= 2);

        ScriptedDialogs dialogs;
        PrintDialogAnswer answer;
        answer.result = PrintDialogAnswer::Result::Accepted;
        answer.copies = 2;
        answer.fromPage = 1;
        answer.toPage = 2;
        answer.printer.printerName = CupsScheduler::queueName();
        // The answer must be queued before the click, which asks for it.
        dialogs->printAnswers.enqueue(answer);
        ScriptedMessages messages;
        ContextMenusFrm menus;
        menus.setMessageTarget(1, &message);
        menus.setActiveForm(1);
        menus.mnuM_Print_Click();
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
        QVERIFY2(m_cups.waitForJob(), "the queue wrote no job");
        const QString job = m_cups.jobFile();
        // Two copies of pages 1 to 2 make 2 x 2 = 4 pages in the file, however many pages the
        // layout has.
        QCOMPARE(PdfTools::pageCount(job), 4);
        // Copy after copy: 1, 2, 1, 2, the first page opening with the first line.
        const auto page = [&job](int k) {
            return PdfTools::text(job, k, k).simplified();
        };
        // The trailing space keeps "Riga della coda 10" from matching; simplified() has turned the
        // line break after the number into that space.
        static const QRegularExpression firstLine(QStringLiteral("^Riga della coda 1 "));
        QVERIFY(page(1).contains(firstLine));
        QVERIFY(!page(2).contains(firstLine));
        QCOMPARE(page(3), page(1));
        QCOMPARE(page(4), page(2));
    }
};

QTEST_MAIN(tst_MessagePrintQueue)
#include "tst_messageprintqueue.moc"
