#include "reports/forms/ReportFrm.h"
#include "reports/forms/ReportWriterForms.h"

#include "reports/PrintedReportFixtures.h"
#include "reports/ReportWriterFixtures.h"

#include "Platform/CommandBar.h"
#include "Platform/PageDocument.h"
#include "Platform/ZipArchive.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "core/AppFolders.h"
#include "core/QuestionnaireArchive.h"
#include "engine/services/EngineServices.h"
#include "printing/forms/PrintPreviewTestFrm.h"

#include "support/CupsScheduler.h"
#include "support/FakePrinterSystem.h"
#include "support/PdfTools.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Waits for the modal preview the report shows and hands it to act.
void whenThePreviewShows(const std::function<void(PrintPreviewTestFrm &)> &act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        auto *preview = qobject_cast<PrintPreviewTestFrm *>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible()) {
            QTimer::singleShot(20, *poll);
            return;
        }
        act(*preview);
        *poll = nullptr;
    };
    QTimer::singleShot(20, *poll);
}

QStringList entriesOf(const QString &archive)
{
    ZipArchive zip;
    zip.setPassword(ArchivePassword());
    zip.open(archive);
    return zip.entryNames();
}

} // namespace

// The printed report as the program delivers it: shown in the preview window, printed (also
// through a real print queue), saved into the report archive, and the report window's save.
class TestPrintedReportForms : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Questionnaire m_questionnaire;
    ReportModel m_model;
    RunState m_run;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        ScriptedMessages messages;
        // Question 2's block runs from the detail page onto the next one.
        QVERIFY(buildPrintedReportQuestionnaire(m_dir.filePath(QStringLiteral("stampa.qop")),
                                                m_questionnaire, 70));
        m_model = sampleReportModel();
        m_run = mixedPrintedRun();
    }

    void thePreview_data()
    {
        QTest::addColumn<bool>("printThere");
        QTest::newRow("closed") << false;
        QTest::newRow("printed from the preview") << true;
    }

    void thePreview()
    {
        QFETCH(bool, printThere);
        FakePrinters printers;
        ScriptedMessages messages;
        ReportWriterForms writers(m_questionnaire, m_model, m_run);
        QString pageLabel;
        QList<PageOp> detailPageLines;
        int pages = 0;
        whenThePreviewShows([&](PrintPreviewTestFrm &preview) {
            pageLabel = preview.pageLabelText();
            pages = preview.VSPrinter1->pageCount();
            for (const PageOp &op : preview.VSPrinter1->pageOps(2)) {
                if (op.kind == PageOp::Kind::Line)
                    detailPageLines << op;
            }
            if (printThere)
                preview.tool(QStringLiteral("mnuPrint"))->action()->trigger();
            else
                preview.tool(QStringLiteral("mnuClose"))->action()->trigger();
        });
        int copies = 1;
        int filter = 15;
        writers.PrintGeneralReport(ReportWriters::PrintPreview, true, true, copies, filter, true,
                                   QString());
        QCOMPARE(pages, 3);
        QCOMPARE(pageLabel, QStringLiteral("Pagina 1 di 3"));
        // The window's page-end event drew the upper part of the green rule of the block that
        // runs on, at the block's left edge down to the page's end.
        QCOMPARE(detailPageLines.size(), 1);
        QCOMPARE(detailPageLines.first().from.x(), 1418);
        QCOMPARE(detailPageLines.first().to.x(), 1418);
        QVERIFY(detailPageLines.first().to.y() > 14000);
        QCOMPARE(detailPageLines.first().penColor, QColor(0, 128, 0));
        QCOMPARE(printers->delivered.size(), printThere ? 1 : 0);
        if (printThere)
            QVERIFY(printers->delivered.first().job.prompt);
        // Neither argument is written back.
        QCOMPARE(copies, 1);
        QCOMPARE(filter, 15);
        QCOMPARE(messages->texts(), QStringList());
    }

    // The archive always holds the detailed report, made without a printer and without a word
    // about printers on a machine that has none.
    void theArchiveHoldsTheDetailedReport()
    {
        FakePrinters printers;
        printers->names.clear();
        ScriptedMessages messages;
        ReportWriterForms writers(m_questionnaire, m_model, m_run);
        const QString archive = m_dir.filePath(QStringLiteral("fine.rpt"));
        QCOMPARE(writers.SaveReportArchive(archive), archive);
        QCOMPARE(messages->texts(), QStringList());
        const QStringList entries = entriesOf(archive);
        QCOMPARE(entries.size(), 1);
        const QString extracted = m_dir.filePath(QStringLiteral("fine"));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-o"), QStringLiteral("-P"), ArchivePassword(), archive,
                     QStringLiteral("-d"), extracted});
        QVERIFY(unzip.waitForFinished(60000));
        QCOMPARE(unzip.exitCode(), 0);
        const QString pdf = extracted + QLatin1Char('/') + entries.first();
        QCOMPARE(PdfTools::pageCount(pdf), 3);
        const QString text = PdfTools::text(pdf);
        QVERIFY(text.contains(QLatin1String("Rapporto dettagliato")));
        QVERIFY(text.contains(QLatin1String("Domanda 4")));
    }

    void theReportWindowsSaveLeavesOneEntry()
    {
        FakePrinters printers;
        ScriptedMessages messages;
        ReportWriterForms writers(m_questionnaire, m_model, m_run);
        const QString archive = m_dir.filePath(QStringLiteral("salvato.rpt"));
        QCOMPARE(writers.SaveReportArchive(archive), archive);
        QCOMPARE(writers.SaveReportArchive(archive), archive);
        QCOMPARE(entriesOf(archive).size(), 2);

        ReportWriters *previous = AppEngineServices().writers;
        AppEngineServices().writers = &writers;
        ScriptedDialogs dialogs;
        dialogs->fileAnswers << FileDialogAnswer {true, {archive}, 1};
        ReportFrm window(m_questionnaire, m_model);
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        AppEngineServices().writers = previous;
        QCOMPARE(entriesOf(archive).size(), 1);
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il rapporto è stato salvato con successo nel "
                                             "percorso specificato (%1).")
                                  .arg(archive)});
    }

    // The preview as a respondent sees it: a real window on a real X server, showing the
    // report's first page (with QUORILO_SCREENSHOT naming a file, a picture of the screen).
    void thePreviewOnARealXServer()
    {
        XServer x;
        if (!x.start())
            QSKIP(qPrintable(x.error()));
        QProcess tool;
        tool.setProcessEnvironment(x.environment());
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/report_preview"));
        QVERIFY(tool.waitForStarted(10000));
        const auto stop = qScopeGuard([&] {
            tool.kill();
            tool.waitForFinished(5000);
        });
        QVERIFY(x.waitForWindows(tool.processId(), 1));
        QVERIFY(x.visibleWindowTitles(tool.processId())
                    .contains(QStringLiteral("Anteprima di stampa...")));
        QTest::qWait(1000);
        const QImage screen = x.grabScreen();
        QVERIFY(!screen.isNull());
        const QString path = qEnvironmentVariable("QUORILO_SCREENSHOT");
        if (!path.isEmpty())
            QVERIFY(screen.save(path));
        // The page is drawn: white paper with dark text on it inside the window.
        const QRect window = x.visibleWindows(tool.processId()).value(0);
        int white = 0;
        int dark = 0;
        for (int y = window.top(); y <= window.bottom(); y += 2) {
            for (int x = window.left(); x <= window.right(); x += 2) {
                const int gray = qGray(screen.pixel(qBound(0, x, screen.width() - 1),
                                                    qBound(0, y, screen.height() - 1)));
                white += gray > 250 ? 1 : 0;
                dark += gray < 80 ? 1 : 0;
            }
        }
        QVERIFY(white > 2000);
        QVERIFY(dark > 20);
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).indexOf(u"box: ") < 0);
    }

    // The report printed at the end of a test reaches a real print queue as a PDF.
    void printedAtTheEndThroughAPrintQueue()
    {
        CupsScheduler cups;
        const QString why = cups.start();
        if (why.startsWith(u"cupsd"))
            QSKIP(qPrintable(why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        bool ok = false;
        PdfTools::run(QStringLiteral("lpadmin"),
                      {QStringLiteral("-h"), cups.path(QStringLiteral("cups.sock")),
                       QStringLiteral("-d"), CupsScheduler::queueName()},
                      &ok);
        QVERIFY(ok);
        auto previous = setPrinterSystem(std::make_unique<QtPrinterSystem>());
        const auto restore = qScopeGuard([&] { setPrinterSystem(std::move(previous)); });
        ScriptedMessages messages;
        ReportWriterForms writers(m_questionnaire, m_model, m_run);
        int copies = 1;
        int filter = 1;
        writers.PrintGeneralReport(ReportWriters::PrintToPrinter, true, false, copies, filter, true,
                                   QString());
        // A raw queue names no paper sizes: the page set-up says it cannot choose A4, and that
        // is all that is said.
        for (const QString &text : messages->texts())
            QVERIFY2(text.startsWith(QLatin1String("Impossibile utilizzare il formato A4")),
                     qPrintable(text));
        QVERIFY2(cups.waitForJob(), "the queue wrote no job");
        const QString job = cups.jobFile();
        QCOMPARE(PdfTools::pageCount(job), 3);
        const QString text = PdfTools::text(job);
        QVERIFY(text.contains(QLatin1String("Rapporto generale")));
        QVERIFY(text.contains(QLatin1String("Domanda 2")));
        QVERIFY(!text.contains(QLatin1String("Domanda 4"))); // filter 1: right answers only
    }
};

QTEST_MAIN(TestPrintedReportForms)
#include "tst_printedreportforms.moc"
