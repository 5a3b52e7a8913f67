// The questionnaire print run through the system's real print support: a CUPS scheduler of the
// test's own as the printer, and the print file written by Qt's printing.

#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "printing/forms/PrintTestFrm.h"
#include "support/CupsScheduler.h"
#include "support/PdfTools.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

namespace {

// Questions "Domanda numero n" with the answers "Sì" and "No", each on about a third of a page so
// that three of them need two pages, under the title "Prova di stampa".
Questionnaire questionnaireOf(int questions, const QString &dir)
{
    Questionnaire q;
    q.QuestionnaireHeader.Properties.reset(1, 1);
    q.QuestionnaireHeader.Properties[1]
        = {QStringLiteral("Titolo"), QStringLiteral("Prova di stampa")};
    q.PrintSettings.PrintTitle = 1;
    q.QuestionCount = qint16(questions);
    q.Questions.reset(0, questions);
    QString filler;
    for (int line = 1; line <= 18; ++line)
        filler += QStringLiteral("\nriga %1 del testo").arg(line);
    for (int i = 1; i <= questions; ++i) {
        QuestionRecord &question = q.Questions[i];
        question.QuestionType = QuestionType::MultipleChoice;
        question.AnswerCount = 2;
        question.AnswerKey = QStringLiteral("10");
        question.TextFile = writeTestFile(
            dir + QStringLiteral("/d%1.tex").arg(i),
            QuestionnaireBuilder::questionBlock(QStringLiteral("Domanda numero %1").arg(i) + filler,
                                                {QStringLiteral("Sì"), QStringLiteral("No")}));
    }
    for (TextStyle &style : q.PrintSettings.TextStyles) {
        style.Font.Name = QStringLiteral("Arial");
        style.Font.Size = 12;
        style.FrameSettings.Value1 = 0xFFFFFF;
        style.PlainText = 1;
    }
    return q;
}

// Where each text first stands in the document's text; -1 when it is missing.
QList<qsizetype> positionsIn(const QString &text, const QStringList &parts)
{
    QList<qsizetype> at;
    for (const QString &part : parts)
        at << text.indexOf(part);
    return at;
}

bool inOrder(const QList<qsizetype> &at)
{
    for (qsizetype i = 0; i < at.size(); ++i) {
        if (at[i] < 0 || (i > 0 && at[i] <= at[i - 1]))
            return false;
    }
    return true;
}

// A raw queue names no paper sizes: the page set-up may say it cannot choose A4; with no printer
// at all the print run warns of that. Nothing else may be said.
void verifyOnlyPrinterWarnings(ScriptedMessages &messages)
{
    for (const QString &text : messages->texts())
        QVERIFY2(text.startsWith(QLatin1String("Impossibile utilizzare il formato A4"))
                     || text.startsWith(
                         QLatin1String("Nel sistema corrente non è presente alcuna stampante")),
                 qPrintable(text));
}

} // namespace

class tst_PrintRunOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<PrinterSystem> m_previous;
    // One scheduler for the whole test: the system's print support keeps the server it first
    // reached.
    CupsScheduler m_cups;
    QString m_noQueue; // why the scheduler could not be started

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        m_noQueue = m_cups.start();
        if (!m_noQueue.isEmpty() && !m_noQueue.startsWith(u"cupsd"))
            QFAIL(qPrintable(m_noQueue));
        m_previous = setPrinterSystem(std::make_unique<QtPrinterSystem>());
    }

    void cleanupTestCase()
    {
        if (m_previous)
            setPrinterSystem(std::move(m_previous));
        m_cups.stop();
    }

    // "&Ok" with a printer of the system's queue chosen: the job that reaches the queue holds the
    // title, then every question in order with its answers, over the pages the run laid out.
    void printedThroughTheSystemQueue_data()
    {
        QTest::addColumn<bool>("solutions");
        QTest::newRow("questionnaire copy") << false;
        QTest::newRow("solutions copy") << true;
    }
    void printedThroughTheSystemQueue()
    {
        QFETCH(bool, solutions);
        if (!m_noQueue.isEmpty())
            QSKIP(qPrintable(m_noQueue));
        QFile::remove(m_cups.jobFile());
        ScriptedMessages messages;
        Questionnaire q = questionnaireOf(3, m_dir.path());
        AppQuestionnaire().replace(q);
        RunState run;
        PrintTestFrm dialog(AppQuestionnaire().data(), run);
        dialog.show();
        const int queue = dialog.ImageCombo1->findText(CupsScheduler::queueName());
        QVERIFY2(queue > PrintTestFrm::PdfFileItem, "the queue is not among the outputs");
        dialog.ImageCombo1->setCurrentIndex(queue);
        dialog.silgEdit2[0]->setValue(solutions ? 0 : 1);
        dialog.silgEdit2[1]->setValue(solutions ? 1 : 0);
        dialog.Command1->click();
        verifyOnlyPrinterWarnings(messages);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY2(m_cups.waitForJob(), "the queue wrote no job");

        const QString job = m_cups.jobFile();
        const int pages = PdfTools::pageCount(job);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QString text = PdfTools::text(job);
        const QList<qsizetype> at
            = positionsIn(text,
                          {QStringLiteral("Prova di stampa"), QStringLiteral("Domanda numero 1"),
                           QStringLiteral("Domanda numero 2"), QStringLiteral("Domanda numero 3")});
        QVERIFY2(inOrder(at), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Domanda numero")), 3);
        QCOMPARE(text.count(QStringLiteral("Sì")), 3);
        // The title on the first page only; the last question ends on the last page.
        QVERIFY(PdfTools::text(job, 1, 1).contains(QStringLiteral("Prova di stampa")));
        QVERIFY(!PdfTools::text(job, 2, pages).contains(QStringLiteral("Prova di stampa")));
        QVERIFY(PdfTools::text(job, pages, pages).contains(QStringLiteral("riga 18")));
        // The solutions sign on every page of a solutions copy, on none of the questionnaire's.
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(PdfTools::text(job, page, page).contains(QStringLiteral("★")), solutions);
    }

    // "Stampa su file": two questionnaire copies and a solutions copy in one print file that
    // replaces the earlier one, each copy whole and in its place, nothing left beside it.
    void printFileHoldsEveryCopy()
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        Questionnaire q = questionnaireOf(3, m_dir.path());
        AppQuestionnaire().replace(q);
        RunState run;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = QDir(folder.path()).filePath(QStringLiteral("stampa.prt"));
        writeTestFile(file, "an earlier print file");
        FileDialogAnswer saved;
        saved.accepted = true;
        saved.files = {file};
        saved.filterIndex = 1;
        dialogs->fileAnswers.enqueue(saved);
        PrintTestFrm dialog(AppQuestionnaire().data(), run);
        dialog.show();
        dialog.ImageCombo1->setCurrentIndex(PrintTestFrm::PrintFileItem);
        dialog.silgEdit2[0]->setValue(2);
        dialog.silgEdit2[1]->setValue(1);
        dialog.Command1->click();
        verifyOnlyPrinterWarnings(messages);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].title, QStringLiteral("File di stampa..."));
        QCOMPARE(dialogs->fileRequests[0].defaultExtension, QStringLiteral("prt"));

        const int pages = PdfTools::pageCount(file);
        QVERIFY2(pages >= 3 && pages % 3 == 0, qPrintable(QString::number(pages)));
        const int perCopy = pages / 3;
        const QString sign = QStringLiteral("★");
        for (int copy = 0; copy < 3; ++copy) {
            const int first = copy * perCopy + 1;
            const int last = first + perCopy - 1;
            const QString text = PdfTools::text(file, first, last);
            QVERIFY2(inOrder(positionsIn(text,
                                         {QStringLiteral("Prova di stampa"),
                                          QStringLiteral("Domanda numero 1"),
                                          QStringLiteral("Domanda numero 3")})),
                     qPrintable(text));
            QCOMPARE(text.count(QStringLiteral("Domanda numero")), 3);
            // Questionnaire copies first, the solutions copy last.
            for (int page = first; page <= last; ++page)
                QCOMPARE(PdfTools::text(file, page, page).contains(sign), copy == 2);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({QStringLiteral("stampa.prt")}));
    }
};

QTEST_MAIN(tst_PrintRunOutputs)
#include "tst_printrunoutputs.moc"
