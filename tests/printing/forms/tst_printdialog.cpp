/*
 * Drives the print dialog as a user would: sets the questions, the copies and the output, presses
 * its buttons and looks at what came out. The question texts are real files in a temporary folder,
 * while scripted printers, message boxes and file dialogs stand in for the system's and record
 * what reaches them. Each test creates its fakes before the dialog, which lists the printers and
 * may ask for a file or show a message. Results are read from the delivered jobs, from the PDF
 * written or from the previews opened.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "Platform/PageDocument.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "printing/forms/PrintPreviewTestFrm.h"
#include "printing/forms/PrintTestFrm.h"
#include "support/FakePrinterSystem.h"
#include "support/PdfTools.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

namespace {

// A folder of this test's own, so that no other test's files meet these.
QDir scratchDir()
{
    // Made at the first call and removed when the program ends, so the folder outlives the test
    // that first asks for it.
    static QTemporaryDir dir;
    return QDir(dir.path());
}

// Questions are numbered from 1, and slot 0 stays unused. Each text depends on its number alone,
// so repeated calls with the same folder write the same d1.tex, d2.tex and so on. With 0 questions
// no file is written, which the refusal for an empty questionnaire relies on.
Questionnaire questionnaireOf(int questions, const QString &dir)
{
    Questionnaire q;
    q.QuestionCount = qint16(questions);
    q.Questions.reset(0, questions);
    for (int i = 1; i <= questions; ++i) {
        QuestionRecord &question = q.Questions[i];
        question.QuestionType = QuestionType::MultipleChoice;
        question.AnswerCount = 2;
        question.AnswerKey = QStringLiteral("10");
        question.TextFile = writeTestFile(
            dir + QStringLiteral("/d%1.tex").arg(i),
            QuestionnaireBuilder::questionBlock(QStringLiteral("Domanda numero %1").arg(i),
                                                {QStringLiteral("Sì"), QStringLiteral("No")}));
    }
    // One font and size for every style. The PDF test counts one page for each copy, so the
    // questions must stay short enough to fit.
    for (TextStyle &style : q.PrintSettings.TextStyles) {
        style.Font.Name = QStringLiteral("Arial");
        style.Font.Size = 10;
        style.FrameSettings.Value1 = 0xFFFFFF;
        style.PlainText = 1;
    }
    return q;
}

// An accepted file dialog with one chosen path. It has to be queued before the dialog under test
// asks for a file.
FileDialogAnswer savedAs(const QString &path)
{
    FileDialogAnswer answer;
    answer.accepted = true;
    answer.files = {path};
    answer.filterIndex = 1;
    return answer;
}

// Closes every preview that opens, noting whether it showed a solutions copy.
struct PreviewCloser
{
    // The lists' order is the order in which the previews opened, so a test can compare both how
    // many there were and of which kind.
    QList<bool> shown;
    QTimer timer;
    PreviewCloser()
    {
        timer.setInterval(20);
        // A modal preview keeps the click that opened it from returning, so the test cannot close
        // it with a later statement. The timer still fires inside the preview's own event loop and
        // closes it from there.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is open or when it is some other window,
            // and the tick then does nothing.
            if (auto *preview
                = qobject_cast<PrintPreviewTestFrm *>(QApplication::activeModalWidget())) {
                shown << preview->PrintKeys();
                // A picture of the preview to look at, when one is asked for.
                const QString path = qEnvironmentVariable("QUORILO_SCREENSHOT");
                // The preview has already been added to the list, so the first picture is numbered
                // 1.
                if (!path.isEmpty())
                    preview->grab().save(path + QStringLiteral(".preview%1.png").arg(shown.size()));
                preview->close();
            }
        });
        timer.start();
    }
};

} // namespace

// The tests share m_dir for the question files, but each has its own dialog, run and fakes. The
// application's questionnaire is shared too: every test that uses it replaces it first, so none
// depends on what an earlier one left.
class tst_PrintDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        // A failure in initTestCase makes QTest skip all the tests, so none runs without a folder
        // for its files.
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
    }

    void allQuestionsCaption_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one") << 1 << QStringLiteral("Tutte (1 domanda)");
        QTest::newRow("twelve") << 12 << QStringLiteral("Tutte (12 domande)");
    }
    void allQuestionsCaption()
    {
        QFETCH(int, questions);
        QFETCH(QString, caption);
        FakePrinters printers;
        const Questionnaire q = questionnaireOf(questions, m_dir.path());
        RunState run;
        PrintTestFrm dialog(q, run);
        QCOMPARE(dialog.Option2[0]->text(), caption);
        QVERIFY(dialog.Option2[0]->isChecked());
        // The interval cannot start beyond the last question.
        QCOMPARE(dialog.silgEdit1[1]->maximum(), questions);
        // The outputs: the two files, then the printers; the default printer chosen.
        QCOMPARE(dialog.ImageCombo1->itemText(0), QStringLiteral("Stampa su file"));
        QCOMPARE(dialog.ImageCombo1->itemText(1), QStringLiteral("Stampa su file in formato PDF"));
        QCOMPARE(dialog.ImageCombo1->currentText(), QStringLiteral("Ufficio"));
        QVERIFY(dialog.Command4->isEnabled());
        // The dialog opens ready to print one questionnaire copy and no solutions copy.
        QCOMPARE(dialog.silgEdit2[0]->value(), 1);
        QCOMPARE(dialog.silgEdit2[1]->value(), 0);
    }

    // Every mode shows its captions and the outputs' longest entry whole: the dialog takes the
    // room its texts need where the design's size has not enough.
    void captionsShowWhole()
    {
        FakePrinters printers;
        const Questionnaire q = questionnaireOf(3, m_dir.path());
        RunState run;
        PrintTestFrm dialog(q, run);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Going down from 2 makes the first click a real change, since the dialog opens with mode
        // 0 checked.
        for (int mode = 2; mode >= 0; --mode) {
            dialog.Option2[mode]->click();
            // Layout changes are carried out through posted events; without this the widths could
            // still be those of the mode before.
            QApplication::processEvents();
            for (QWidget *widget : dialog.findChildren<QWidget *>()) {
                if (!widget->isVisible()
                    || !(qobject_cast<QComboBox *>(widget)
                         || qobject_cast<QAbstractButton *>(widget)
                         || qobject_cast<QLabel *>(widget)))
                    continue;
                const auto *label = qobject_cast<QLabel *>(widget);
                // A label that wraps can trade width for more lines, so only its minimum is
                // required. Any other widget needs its full preferred width to show its text
                // whole.
                const QSize hint
                    = label && label->wordWrap() ? widget->minimumSizeHint() : widget->sizeHint();
                QVERIFY2(widget->width() >= hint.width(),
                         qPrintable(QStringLiteral("mode %1: %2 \"%3\" is %4 wide, wants %5")
                                        .arg(mode)
                                        .arg(QLatin1String(widget->metaObject()->className()))
                                        .arg(widget->property("text").toString())
                                        .arg(widget->width())
                                        .arg(hint.width())));
            }
        }
    }

    void refusedChoices_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("solutions");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no questions") << 0 << 1 << 0 << 0
                                      << QStringLiteral("Impossibile stampare: è necessario "
                                                        "inserire almeno una domanda.");
        QTest::newRow("no copies") << 3 << 0 << 0 << 0
                                   << QStringLiteral("Impossibile continuare: non è stato "
                                                     "selezionato nessun documento da stampare. "
                                                     "Specificare almeno una copia.");
        QTest::newRow("reversed interval")
            << 6 << 1 << 0 << 2
            << QStringLiteral("La domanda inferiore dell'intervallo specificato deve essere "
                              "minore della domanda superiore.");
    }
    void refusedChoices()
    {
        QFETCH(int, questions);
        QFETCH(int, copies);
        QFETCH(int, solutions);
        QFETCH(int, mode);
        QFETCH(QString, message);
        FakePrinters printers;
        ScriptedMessages messages;
        const Questionnaire q = questionnaireOf(questions, m_dir.path());
        RunState run;
        PrintTestFrm dialog(q, run);
        dialog.show();
        dialog.silgEdit2[0]->setValue(copies);
        dialog.silgEdit2[1]->setValue(solutions);
        dialog.Option2[mode]->setChecked(true);
        // The interval 5 to 3 matters only for the last row, whose six questions leave 5 within
        // the box's maximum.
        dialog.silgEdit1[1]->setValue(5);
        dialog.silgEdit1[2]->setValue(3);
        dialog.Command1->click();
        // Exactly one message is expected. A refusal leaves the dialog open with nothing printed,
        // so the choices can be corrected.
        QCOMPARE(messages->texts(), QStringList({message}));
        QVERIFY(dialog.isVisible());
        QVERIFY(printers->delivered.isEmpty());
        // A reversed interval puts the focus on its lower bound, the first value to correct.
        if (mode == 2)
            QCOMPARE(dialog.focusWidget(), dialog.silgEdit1[1]);
    }

    void cancelledFileDialog()
    {
        FakePrinters printers;
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        const Questionnaire q = questionnaireOf(2, m_dir.path());
        RunState run;
        PrintTestFrm dialog(q, run);
        dialog.show();
        dialog.ImageCombo1->setCurrentIndex(PrintTestFrm::PdfFileItem);
        // No file answer is queued here, so the request comes back without a file. That has to end
        // the run quietly: false is returned, the dialog stays open, and there is neither a
        // message nor a print job.
        QVERIFY(!dialog.RunPrintFromDialog(false));
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].title, QStringLiteral("Esporta PDF..."));
        QVERIFY(dialog.isVisible());
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(printers->delivered.isEmpty());
    }

    void printerJobs_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("solutions");
        QTest::addColumn<QList<int>>("delivered"); // copies of each delivered document
        // The number of copies is a setting of the job, not a repetition of the document: 2 and 1
        // make two deliveries, the questionnaire with 2 copies and then the solutions with 1.
        QTest::newRow("2 and 1") << 2 << 1 << QList<int>({2, 1});
        // A count of 0 makes no job at all, rather than a job of no copies.
        QTest::newRow("0 and 2") << 0 << 2 << QList<int>({2});
    }
    void printerJobs()
    {
        QFETCH(int, copies);
        QFETCH(int, solutions);
        QFETCH(QList<int>, delivered);
        FakePrinters printers;
        ScriptedMessages messages;
        Questionnaire q = questionnaireOf(3, m_dir.path());
        // The dialog is built on the application's questionnaire and not on q, so the replacement
        // has to come first.
        AppQuestionnaire().replace(q);
        RunState run;
        PrintTestFrm dialog(AppQuestionnaire().data(), run);
        dialog.show();
        dialog.silgEdit2[0]->setValue(copies);
        dialog.silgEdit2[1]->setValue(solutions);
        dialog.Command1->click();
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
        QList<int> made;
        for (const auto &d : printers->delivered)
            made << d.job.copies;
        QCOMPARE(made, delivered);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The question numbers were made run positions.
        QCOMPARE(run.QuestionOrder, QList<int>({0, 1, 2, 3}));
    }

    void onePdfForEveryDocument()
    {
        FakePrinters printers;
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        Questionnaire q = questionnaireOf(5, m_dir.path());
        AppQuestionnaire().replace(q);
        RunState run;
        const QString pdf = scratchDir().filePath(QStringLiteral("dialog-both.pdf"));
        // The target exists already and is no PDF, so the page count below also shows that the
        // export replaced it.
        writeTestFile(pdf, "an earlier file");
        dialogs->fileAnswers.enqueue(savedAs(pdf));
        PrintTestFrm dialog(AppQuestionnaire().data(), run);
        dialog.show();
        dialog.ImageCombo1->setCurrentIndex(PrintTestFrm::PdfFileItem);
        dialog.Option2[1]->setChecked(true); // two questions drawn at random
        // In this mode the first box holds how many questions to draw, here 2 of the 5.
        dialog.silgEdit1[0]->setValue(2);
        dialog.silgEdit2[0]->setValue(2);
        dialog.silgEdit2[1]->setValue(1);
        QVERIFY(dialog.RunPrintFromDialog(false));
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'\n')));
        QVERIFY(printers->delivered.isEmpty());
        QCOMPARE(dialogs->fileRequests[0].title, QStringLiteral("Esporta PDF..."));
        // Two questionnaire copies and the solutions copy, one page each, in that order.
        QCOMPARE(PdfTools::pageCount(pdf), 3);
        // The star marks solutions, so it must be missing from pages 1 and 2 and present on page
        // 3.
        const QString sign = QStringLiteral("★");
        QVERIFY(!PdfTools::text(pdf, 1, 2).contains(sign));
        QVERIFY(PdfTools::text(pdf, 3, 3).contains(sign));
        // One random draw for both jobs: the same questions in every copy.
        const QList<qint16> drawn = dialog.lastSelection();
        QCOMPARE(drawn.size(), 2);
        for (int page = 1; page <= 3; ++page) {
            const QString text = PdfTools::text(pdf, page, page);
            // A search by number is exact only because the questionnaire has fewer than ten
            // questions: "Domanda numero 1" would also be found inside "Domanda numero 10".
            for (qint16 question : drawn)
                QVERIFY(text.contains(QStringLiteral("Domanda numero %1").arg(question)));
            // Finding the drawn questions does not rule out others; the count of 2 does.
            QCOMPARE(text.count(QStringLiteral("Domanda numero")), 2);
        }
    }

    void previews_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("solutions");
        QTest::addColumn<QList<bool>>("shown");
        // One click opens one preview, whatever the number of copies. The questionnaire comes
        // first, and the solutions are previewed only when no questionnaire copy is asked for.
        QTest::newRow("questionnaire 2, solutions 1") << 2 << 1 << QList<bool>({false});
        QTest::newRow("solutions only") << 0 << 1 << QList<bool>({true});
    }
    void previews()
    {
        QFETCH(int, copies);
        QFETCH(int, solutions);
        QFETCH(QList<bool>, shown);
        FakePrinters printers;
        ScriptedMessages messages;
        Questionnaire q = questionnaireOf(2, m_dir.path());
        AppQuestionnaire().replace(q);
        RunState run;
        PrintTestFrm dialog(AppQuestionnaire().data(), run);
        dialog.show();
        dialog.silgEdit2[0]->setValue(copies);
        dialog.silgEdit2[1]->setValue(solutions);
        const QString path = qEnvironmentVariable("QUORILO_SCREENSHOT");
        if (!path.isEmpty())
            QVERIFY(dialog.grab().save(path + QStringLiteral(".dialog.png")));
        // Has to exist before the click, which does not return until the preview is closed.
        PreviewCloser closer;
        dialog.Command3->click();
        QCOMPARE(closer.shown, shown);
        // A preview is not a print: the dialog stays open for further choices and no job reaches
        // the printers.
        QVERIFY(dialog.isVisible());
        QVERIFY(printers->delivered.isEmpty());
    }
};

// The tests show real widgets, so they need the full QApplication that this macro creates.
QTEST_MAIN(tst_PrintDialog)
#include "tst_printdialog.moc"
