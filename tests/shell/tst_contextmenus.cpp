/*
 * Drives the popup menus of ContextMenusFrm, either by opening a menu and choosing an item from a
 * timer or by calling a click handler directly, and compares what reached the printer, the report
 * writers, the preview, the clipboard and the message boxes. The fakes defined first record their
 * calls as plain text or counters, and the tests compare those literally. Most of them are plugged
 * into program-wide state, so a test installs its fake before the menu opens and puts the old one
 * back afterwards. Scripted dialog and message answers are queued beforehand too, because the
 * popup call returns after the chosen action has run.
 */
#include <QtTest>

#include "Platform/PageDocument.h"
#include "Platform/PrinterSystem.h"
#include "Platform/RichTextDocument.h"
#include "Platform/forms/RichTextControl.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "engine/ReportOutputs.h"
#include "engine/RunFakes.h"
#include "engine/services/EngineServices.h"
#include "engine/services/ReportWriters.h"
#include "printing/forms/PreviewMenu.h"
#include "printing/forms/PrintPreviewTestFrm.h"
#include "reports/HtmlDetailPage.h"
#include "reports/HtmlReportFixtures.h"
#include "reports/ReportModel.h"
#include "reports/ReportWriterFixtures.h"
#include "reports/forms/ReportWriterForms.h"
#include "shell/ContextMenusFrm.h"
#include "shell/MessagePrint.h"
#include "support/PdfTools.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

// A printer whose every job is written into one PDF file, as a print-to-file queue would.
class PdfPrinterSystem final : public PrinterSystem
{
public:
    // Set by the test before printing. print() puts it in place of the job's own output file, so
    // the test knows which file to read.
    QString pdf;
    // Counts calls of print(), not copies or pages: two copies of a three-page text still count as
    // one job.
    int jobs = 0;
    QStringList printers() const override { return {QStringLiteral("Ufficio")}; }
    QString defaultPrinter() const override { return QStringLiteral("Ufficio"); }
    // Twips are 1/1440 inch, so this is about 8.27 x 11.69 inches, A4 upright, in line with the
    // two answers below.
    QSize defaultPaperTwips(const QString &) const override { return QSize(11906, 16838); }
    bool supportsA4(const QString &) const override { return true; }
    bool supportsPortrait(const QString &) const override { return true; }
    bool supportsCopies(const QString &) const override { return true; }
    int beginError(const QString &) const override { return 0; }
    bool showProperties(const QString &) override { return false; }
    // Works on a copy of the job, so the copies and page range asked for stay as they came and
    // just the destination changes. The call is counted before writing, so a failed write would
    // show in jobs too.
    int print(const PageDocument &document, const PrintJob &job) override
    {
        ++jobs;
        PrintJob file = job;
        file.outputFile = pdf;
        return writePrintFile(document, file);
    }
};

// Writers that answer a name of their own, so a message can be told to show theirs.
class AnsweringWriters final : public ReportWriters
{
public:
    // The file writers add two entries, first the path and then the call with its arguments.
    // PrintGeneralReport adds one.
    QStringList log;
    QString answer; // empty: the writer fails
    // The HTML writer reports success or failure but no name, unlike the text writers, so its
    // message can show nothing but the chosen path.
    bool htmlWritten = true;
    // What the latest noted call found on disk. It starts as false, so a false value proves that
    // the old file was removed only together with a log showing that the writer ran.
    bool fileWasThere = false;

    QString SaveReportArchive(const QString &) override { return {}; }
    // The flags are logged as 1 or 0, so details without locking reads "text 1 0".
    QString WriteTextReport(const QString &path, bool withDetails, bool lockFile) override
    {
        note(path);
        log << QStringLiteral("text %1 %2").arg(withDetails).arg(lockFile);
        return answer;
    }
    // The separator is logged in brackets, so that an empty or blank one would still show in the
    // comparison.
    QString WriteDelimitedReport(const QString &path, bool withDetails, bool lockFile,
                                 const QString &separator) override
    {
        note(path);
        log << QStringLiteral("delimited %1 %2 [%3]").arg(withDetails).arg(lockFile).arg(separator);
        return answer;
    }
    QString UpdateSharedHtmlReport(const QString &) override { return {}; }
    bool WriteHtmlDetailFile(const QString &path) override
    {
        note(path);
        log << QStringLiteral("detail");
        return htmlWritten;
    }
    // Logs the arguments in the order of the parameters. copies and filter are references, but
    // they are just read here, so the caller's variables keep their values.
    void PrintGeneralReport(int action, bool withDetails, bool showDialog, int &copies, int &filter,
                            bool pageSetting, const QString &fileName) override
    {
        log << QStringLiteral("print %1 %2 %3 %4 %5 %6 [%7]")
                   .arg(action)
                   .arg(withDetails)
                   .arg(showDialog)
                   .arg(copies)
                   .arg(filter)
                   .arg(pageSetting)
                   .arg(fileName);
    }

private:
    // Called first by the file writers, so the existence check sees the disk as the menu code left
    // it.
    void note(const QString &path)
    {
        fileWasThere = QFileInfo::exists(path);
        log << path;
    }
};

// Puts a writer into the engine services for the length of a block. The writer is not owned and
// must outlive the scope, so tests declare it first and the scope after it. The destructor also
// runs when a failed check returns early, which keeps a dead pointer out of the services.
class WritersScope
{
public:
    // The previous writer is read in the initializer list, before the body overwrites it.
    explicit WritersScope(ReportWriters *writers)
        : m_previous(AppEngineServices().writers)
    {
        AppEngineServices().writers = writers;
    }
    ~WritersScope() { AppEngineServices().writers = m_previous; }

private:
    ReportWriters *m_previous;
};

// A preview as the menu sees it: what it was asked to do.
class RecordingPreview final : public PreviewMenuHost
{
public:
    // Entries keep the order of the calls, so the tests can also require that the zoom is applied
    // before the box text is set.
    QStringList log;
    bool acceptZoom = true;
    QWidget *hostWindow() override { return nullptr; }
    // The page items have to be enabled, because a disabled action ignores trigger() and the log
    // would stay empty.
    PreviewMenuState previewMenuState() const override
    {
        PreviewMenuState state;
        state.pageEnabled.fill(true); // a page in the middle of the document
        return state;
    }
    void ExecutePreviewTool(const PreviewTool &tool) override { log << tool.name; }
    // Name and text go in through one arg() call, so neither is searched for markers again. The
    // "%" in "150 %" has no digit after it, so the second arg() leaves it alone and fills %3.
    bool ApplyZoomCombo(const PreviewTool &tool) override
    {
        log << QStringLiteral("zoom %1 \"%2\" %3").arg(tool.name, tool.text).arg(tool.listIndex);
        return acceptZoom;
    }
    void setZoomBoxText(const QString &text) override { log << QStringLiteral("box ") + text; }
    void copyShownPage() override { log << QStringLiteral("copy"); }
    void printShownPage() override { log << QStringLiteral("print"); }
};

// Searches depth first and returns the first match in menu order, or null. An action's own name is
// tested before its submenu is entered, so items nested at any depth can be chosen by name alone.
QAction *findItem(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (action->menu()) {
            if (QAction *inner = findItem(action->menu(), name))
                return inner;
        }
    }
    return nullptr;
}

// Chooses an item of the popup menu that is about to open; records its caption.
void chooseOnPopup(const QString &name, QString *caption = nullptr)
{
    // The popup call blocks in an event loop of its own, so this must be scheduled before the menu
    // is opened. The zero timer fires once that loop runs, when the menu is already the active
    // popup. A caption pointer has to stay valid until then.
    QTimer::singleShot(0, [name, caption] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *item = findItem(menu, name);
        QVERIFY2(item, qPrintable(name));
        if (caption)
            *caption = item->text();
        // trigger() runs the item's handler, with any scripted dialogs, before it returns. It does
        // not hide the menu, so close() is needed to let the blocked popup call return to the
        // test.
        item->trigger();
        menu->close();
    });
}

// An accepted save dialog with one chosen file. The filter index equals the one the export
// requests are expected to carry.
FileDialogAnswer savedAs(const QString &path)
{
    FileDialogAnswer answer;
    answer.accepted = true;
    answer.files = {path};
    answer.filterIndex = 1;
    return answer;
}

// An accepted print dialog. The page range counts from 1 and includes both ends, so 2 to 2 means
// page two alone.
PrintDialogAnswer printed(int copies, int from, int to)
{
    PrintDialogAnswer answer;
    answer.result = PrintDialogAnswer::Result::Accepted;
    answer.copies = copies;
    answer.fromPage = from;
    answer.toPage = to;
    return answer;
}

// A text of exactly three pages when laid out for printing, each line numbered.
QString threePageText()
{
    // The number of lines on a page depends on the fonts of the machine, so the length is searched
    // for and not fixed: 60 lines, then 65, and so on up to 395, until the layout gives three
    // pages. Small steps keep the count from leaping from two pages to four.
    for (int lines = 60; lines < 400; lines += 5) {
        QString rtf = QStringLiteral("{\\rtf1\\fs24 ");
        // The running number makes the text of each page unique, and that is how printIntoPdf
        // recognises a page.
        for (int i = 1; i <= lines; ++i)
            rtf += QStringLiteral("Riga numero %1\\par ").arg(i);
        rtf += u'}';
        RichTextDocument text;
        text.SetRTFText(rtf);
        PageDocument pages;
        LayOutMessagePages(text, pages);
        if (pages.pageCount() == 3)
            return rtf;
    }
    // No length gave three pages. The caller tests for the empty text and fails with a message of
    // its own.
    return {};
}

// Builds the expected lists from UTF-8 literals to keep the data rows short.
QStringList names(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Trims the text and turns each run of white space into one space, so two extracted PDF pages are
// compared by their words and not by spacing or line breaks.
QString compact(const QString &text)
{
    return text.simplified();
}

} // namespace

// Needed by the "answer" column of customZoom_data, since test data is stored by meta type. The
// macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_ContextMenus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs once before the first test, and a failure here keeps the tests from running. The
    // temporary folder of the program is needed as well as m_dir, because
    // exportRemovesOnlyTheChosenName writes into it.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
    }

    void installsItselfAsTheSharedMenus()
    {
        // Whatever was registered before, null included, has to come back. The inner block ends
        // the form's life so that its destructor has run before the last comparison.
        SharedPopupMenus *before = AppSharedPopupMenus();
        {
            ContextMenusFrm menus;
            QCOMPARE(AppSharedPopupMenus(), &menus);
            QVERIFY(!menus.isVisible());
            QCOMPARE(menus.ActiveForm, 0);
        }
        QCOMPARE(AppSharedPopupMenus(), before);
    }

    // Rows are written as "object name=caption", with "&" marking the shortcut letter. The object
    // names are also what chooseOnPopup searches for.
    void itemsAndCaptions_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("message") << "mnuMessage"
                                 << names({"mnuM_Copy=&Copia", "mnuM_Print=&Stampa..."});
        QTest::newRow("report print")
            << "mnuReportPrint"
            << names({"mnuR_PrintPreview=&Anteprima di stampa...", "mnuR_Print=&Stampa..."});
        QTest::newRow("report export")
            << "mnuReportExport"
            << names({"mnuR_Text0=&Testo...", "mnuR_Text1=&Delimitato...", "mnuR_HTML=&HTML..."});
    }
    void itemsAndCaptions()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        ContextMenusFrm menus;
        auto *popup = menus.findChild<QMenu *>(menu);
        QVERIFY(popup);
        QStringList seen;
        // Collects the actions in menu order, so a changed order fails as well. A separator would
        // appear as a bare "=", so the lists also show that these menus have none.
        for (QAction *action : popup->actions())
            seen << action->objectName() + u'=' + action->text();
        QCOMPARE(seen, items);
    }

    void copy_data()
    {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("copied");
        // The caret stands at 3 but nothing is selected, so its position must not matter. The
        // closing \par of the RTF adds no line break to the expected text.
        QTest::newRow("no selection: the whole text") << 3 << 0 << "Prima riga\nSeconda riga";
        // "Prima " takes positions 0 to 5, so four characters from 6 are "riga".
        QTest::newRow("a selection: only that") << 6 << 4 << "riga";
    }
    // Two targets are registered and index 1 is active. The text of the wizard in slot 0 must
    // neither be copied nor get a selection.
    void copy()
    {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        ScriptedMessages messages;
        ContextMenusFrm menus;
        RichTextControl wizard;
        wizard.document()->SetText(QStringLiteral("Testo della procedura guidata"));
        RichTextControl message;
        message.document()->SetRTFText(
            QStringLiteral("{\\rtf1 Prima {\\b riga}\\par Seconda riga\\par }"));
        menus.setMessageTarget(0, &wizard);
        menus.setMessageTarget(1, &message);
        menus.setActiveForm(1);
        message.document()->SetSelStart(selStart);
        message.document()->SetSelLength(selLength);
        // Emptied so that text left by an earlier row cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();

        chooseOnPopup(QStringLiteral("mnuM_Copy"));
        menus.popupMessageMenu(QPoint(10, 10));

        QFETCH(QString, copied);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        // The copy has to carry the formatting too, not just the plain text.
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
        // Copying leaves nothing selected, even in the row where the test itself had selected four
        // characters.
        QCOMPARE(message.document()->SelLength(), 0);
        QCOMPARE(wizard.document()->SelLength(), 0);
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il testo è stato copiato negli appunti.")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
    }

    // Calls the handlers directly, as no menu is needed to show which target they use.
    void activeFormPicksTheTarget()
    {
        ScriptedMessages messages;
        ContextMenusFrm menus;
        RichTextControl evaluation;
        evaluation.document()->SetText(QStringLiteral("Valutazione"));
        menus.setMessageTarget(2, &evaluation);
        menus.setActiveForm(2);
        menus.mnuM_Copy_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Valutazione"));
        // A window that is gone leaves nothing to act on.
        menus.setMessageTarget(2, nullptr);
        // Drops the message of the first, successful copy, so that an empty list afterwards speaks
        // for the second click alone.
        messages->clear();
        menus.mnuM_Copy_Click();
        QVERIFY(messages->shown.isEmpty());
        menus.setMessageCopyCaption(QStringLiteral("&Copia selezione"));
        QCOMPARE(menus.mnuM_Copy->text(), QStringLiteral("&Copia selezione"));
    }

    // Copies are collated: two copies of pages 1 to 3 give 1 2 3 1 2 3, not 1 1 2 2 3 3. Zero
    // copies or a first page beyond the last give an empty list.
    void printSequence_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("two copies of three") << 2 << 1 << 3 << QList<int> {1, 2, 3, 1, 2, 3};
        QTest::newRow("page two only") << 1 << 2 << 2 << QList<int> {2};
        QTest::newRow("no copies") << 0 << 1 << 3 << QList<int> {};
        QTest::newRow("range backwards") << 1 << 3 << 2 << QList<int> {};
    }
    void printSequence()
    {
        QFETCH(int, copies);
        QFETCH(int, from);
        QFETCH(int, to);
        QTEST(MessagePrintSequence(copies, from, to), "pages");
    }

    // The expected list is read by position: entry k names the laid-out page whose text must
    // appear on page k + 1 of the printed file.
    void printIntoPdf_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("two copies of three") << 2 << 1 << 3 << QList<int> {1, 2, 3, 1, 2, 3};
        QTest::newRow("pages two to two") << 1 << 2 << 2 << QList<int> {2};
    }
    // Writes the text to PDF twice, once directly from the layout as a reference and once through
    // the menu, the print dialog and the fake printer. Then each printed page is compared with the
    // reference page that the data row names.
    void printIntoPdf()
    {
        QFETCH(int, copies);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, pages);
        const QString rtf = threePageText();
        QVERIFY2(!rtf.isEmpty(), "no text of three pages");
        auto system = std::make_unique<PdfPrinterSystem>();
        // Ownership moves to setPrinterSystem below, so this plain pointer is the test's way to
        // reach the fake. It is valid until the previous system is put back at the end.
        PdfPrinterSystem *printer = system.get();
        printer->pdf = m_dir.filePath(QStringLiteral("messaggio.pdf"));
        // Both rows use the same file name, so a file from the row before must not be taken for
        // this row's output.
        QFile::remove(printer->pdf);
        std::unique_ptr<PrinterSystem> previous = setPrinterSystem(std::move(system));

        // The pages as laid out, one PDF page each, to tell the printed ones apart.
        RichTextDocument text;
        text.SetRTFText(rtf);
        PageDocument layout;
        QVERIFY(LayOutMessagePages(text, layout));
        const QString layoutPdf = m_dir.filePath(QStringLiteral("pagine.pdf"));
        PrintJob job;
        job.outputFile = layoutPdf;
        QCOMPARE(writePrintFile(layout, job), 0);

        ScriptedDialogs dialogs;
        // Queued before the menu opens, because the dialog is asked for while popupMessageMenu is
        // still running.
        dialogs->printAnswers.enqueue(printed(copies, from, to));
        ScriptedMessages messages;
        ContextMenusFrm menus;
        RichTextControl message;
        message.document()->SetRTFText(rtf);
        menus.setMessageTarget(1, &message);
        menus.setActiveForm(1);
        chooseOnPopup(QStringLiteral("mnuM_Print"));
        menus.popupMessageMenu(QPoint(10, 10));

        QCOMPARE(dialogs->printRequests.size(), 1);
        // The dialog has to open with one copy and the full range. The 3 comes from the page count
        // of the text, so the text must have been laid out before the dialog is shown.
        QCOMPARE(dialogs->printRequests.at(0).copies, 1);
        QCOMPARE(dialogs->printRequests.at(0).fromPage, 1);
        QCOMPARE(dialogs->printRequests.at(0).toPage, 3);
        // Copies are repeated pages within one job, so even the six-page row sends a single job.
        QCOMPARE(printer->jobs, 1);
        // A successful print says nothing, whereas a successful copy shows a message.
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(PdfTools::pageCount(printer->pdf), int(pages.size()));
        // PDF pages count from 1 and the list from 0, hence k + 1. In the first row k = 3 compares
        // printed page 4 with laid-out page 1, the start of the second copy.
        for (qsizetype k = 0; k < pages.size(); ++k) {
            const QString got = compact(PdfTools::text(printer->pdf, int(k) + 1, int(k) + 1));
            const QString want = compact(PdfTools::text(layoutPdf, pages.at(k), pages.at(k)));
            // Two pages without any extracted text would compare as equal and prove nothing.
            QVERIFY(!want.isEmpty());
            QCOMPARE(got, want);
        }
        // Replacing the system destroys the fake, so all reads through printer have to come before
        // this.
        setPrinterSystem(std::move(previous));
    }

    void cancelledPrintPrintsNothing()
    {
        auto system = std::make_unique<PdfPrinterSystem>();
        PdfPrinterSystem *printer = system.get();
        printer->pdf = m_dir.filePath(QStringLiteral("annullato.pdf"));
        std::unique_ptr<PrinterSystem> previous = setPrinterSystem(std::move(system));
        ScriptedDialogs dialogs; // no answer: the dialog is cancelled
        ScriptedMessages messages;
        ContextMenusFrm menus;
        RichTextControl message;
        message.document()->SetText(QStringLiteral("Breve"));
        menus.setMessageTarget(1, &message);
        menus.setActiveForm(1);
        menus.mnuM_Print_Click();
        // Shows that the dialog was really asked for, so it is the cancel that stopped the job and
        // not a missing target.
        QCOMPARE(dialogs->printRequests.size(), 1);
        QCOMPARE(printer->jobs, 0);
        QVERIFY(!QFile::exists(printer->pdf));
        QVERIFY(messages->shown.isEmpty());
        setPrinterSystem(std::move(previous));
    }

    // The expected call lists action, details, dialog, copies, filter, page setting and file name.
    // Preview is action 0 and print is action 1. Window mode 2 turns the details on and mode 1
    // leaves them off, so the first row starts with "print 0 1" and the second with "print 1 0".
    void reportPrint_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("windowMode");
        QTest::addColumn<QString>("call");
        QTest::newRow("preview with details")
            << "mnuR_PrintPreview" << 2 << "print 0 1 1 1 15 1 []";
        QTest::newRow("print without details") << "mnuR_Print" << 1 << "print 1 0 1 1 15 1 []";
    }
    void reportPrint()
    {
        QFETCH(QString, item);
        QFETCH(int, windowMode);
        // The settings are shared by the whole program, so the mode is set before the menu opens
        // and goes back to 0 at the end for the tests that follow.
        AppQuestionnaire().data().ReportSettings.ReportWindowMode = qint16(windowMode);
        AnsweringWriters writers;
        WritersScope scope(&writers);
        ContextMenusFrm menus;
        QWidget owner;
        chooseOnPopup(item);
        menus.popupReportPrintMenu(&owner, QPoint(10, 10));
        QTEST(writers.log.join(u'|'), "call");
        AppQuestionnaire().data().ReportSettings.ReportWindowMode = 0;
    }

    // Both calls expect details, which come from window mode 2 set in the test, and no file lock.
    void textExports_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("call");
        QTest::newRow("text") << "mnuR_Text0"
                              << "File di testo (txt)"
                              << "text 1 0";
        QTest::newRow("delimited, always a comma") << "mnuR_Text1"
                                                   << "File di testo delimitato (txt)"
                                                   << "delimited 1 0 [,]";
    }
    void textExports()
    {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        QFETCH(QString, call);
        AppQuestionnaire().data().ReportSettings.ReportWindowMode = 2;
        // Gives all report kinds a separator code that is not the comma's, yet the delimited row
        // still expects "[,]": the setting must not reach this export.
        for (ReportKindSettings &kind : AppQuestionnaire().data().ReportSettings.KindSettings)
            kind.Separator = 59;
        const QString path = m_dir.filePath(QStringLiteral("Rapporto.txt"));
        // An old file has to exist first, otherwise the later check that it was gone before the
        // writer ran would prove nothing.
        QVERIFY(!writeTestFile(path, "vecchio").isEmpty());
        AnsweringWriters writers;
        // Deliberately differs from the chosen path, so the final message shows whether the name
        // comes from the writer or from the dialog.
        writers.answer = QStringLiteral("/archivio/Rapporto-1.TXT");
        WritersScope scope(&writers);
        ScriptedDialogs dialogs;
        dialogs->fileAnswers.enqueue(savedAs(path));
        ScriptedMessages messages;
        ContextMenusFrm menus;
        QWidget owner;
        chooseOnPopup(item);
        menus.popupReportExportMenu(&owner, QPoint(10, 10));

        QCOMPARE(dialogs->fileRequests.size(), 1);
        const FileDialogRequest &request = dialogs->fileRequests.at(0);
        QVERIFY(request.save);
        // The widget given to the popup call has to be handed on as the owner of the save dialog.
        QCOMPARE(request.owner.data(), &owner);
        QCOMPARE(request.title, QStringLiteral("Salva rapporto..."));
        QCOMPARE(request.defaultExtension, QStringLiteral("txt"));
        QCOMPARE(request.flags, 2054);
        QCOMPARE(request.filterIndex, 1);
        QCOMPARE(request.filters.value(0).description, filter);
        QVERIFY(request.fileName.isEmpty());
        // The old file was removed before the writer ran.
        QVERIFY(!writers.fileWasThere);
        // Exactly one writer ran, once, and it got the chosen path unchanged.
        QCOMPARE(writers.log, QStringList({path, call}));
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il rapporto è stato esportato con successo nel "
                                             "percorso specificato (/archivio/Rapporto-1.TXT).")});
        AppQuestionnaire().data().ReportSettings.ReportWindowMode = 0;
    }

    // With chosen false no file answer is queued, which the scripted dialog treats as a cancel.
    // With chosen true the dialog succeeds and the writer is the one to fail.
    void exportStops_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("text cancelled") << "mnuR_Text0" << false;
        QTest::newRow("delimited cancelled") << "mnuR_Text1" << false;
        QTest::newRow("html cancelled") << "mnuR_HTML" << false;
        QTest::newRow("text writer fails") << "mnuR_Text0" << true;
        QTest::newRow("delimited writer fails") << "mnuR_Text1" << true;
        QTest::newRow("html writer fails") << "mnuR_HTML" << true;
    }
    void exportStops()
    {
        QFETCH(QString, item);
        QFETCH(bool, chosen);
        AnsweringWriters writers;
        // The text writers already fail through their empty answer. The HTML writer needs this
        // flag.
        writers.htmlWritten = false;
        WritersScope scope(&writers);
        ScriptedDialogs dialogs;
        if (chosen)
            dialogs->fileAnswers.enqueue(savedAs(m_dir.filePath(QStringLiteral("nuovo.txt"))));
        ScriptedMessages messages;
        ContextMenusFrm menus;
        chooseOnPopup(item);
        menus.popupReportExportMenu(nullptr, QPoint(10, 10));
        QCOMPARE(dialogs->fileRequests.size(), 1);
        // A cancelled dialog must keep the writer from running, while a chosen file must reach it.
        QCOMPARE(writers.log.isEmpty(), !chosen);
        // A failure reported by the writer brings no message from the menu, and above all no
        // message of success.
        QVERIFY(messages->shown.isEmpty());
    }

    void htmlExportNamesThePathAsChosen()
    {
        // The space and the capital extension must come through unchanged, both in the writer's
        // path and in the message.
        const QString path = m_dir.filePath(QStringLiteral("Rapporto Finale.HTM"));
        QVERIFY(!writeTestFile(path, "<html></html>").isEmpty());
        AnsweringWriters writers;
        WritersScope scope(&writers);
        ScriptedDialogs dialogs;
        dialogs->fileAnswers.enqueue(savedAs(path));
        ScriptedMessages messages;
        ContextMenusFrm menus;
        menus.mnuR_HTML_Click();
        const FileDialogRequest &request = dialogs->fileRequests.at(0);
        QCOMPARE(request.defaultExtension, QStringLiteral("htm"));
        QCOMPARE(request.filters.value(0).description, QStringLiteral("File html (htm)"));
        QVERIFY(!writers.fileWasThere);
        QCOMPARE(writers.log, QStringList({path, QStringLiteral("detail")}));
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il rapporto è stato esportato nel percorso "
                                             "specificato (%1).")
                                  .arg(path)});
    }

    // The program's own writers, on a finished test of a questionnaire with one user-data
    // field, into a temporary folder.
    void realExports_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writable");
        QTest::newRow("text") << "mnuR_Text0"
                              << "Rapporto.txt" << true;
        QTest::newRow("delimited") << "mnuR_Text1"
                                   << "Delimitato.txt" << true;
        QTest::newRow("html") << "mnuR_HTML"
                              << "Dettaglio.htm" << true;
        QTest::newRow("text, folder not writable") << "mnuR_Text0"
                                                   << "Rapporto.txt" << false;
        QTest::newRow("delimited, folder not writable") << "mnuR_Text1"
                                                        << "Delimitato.txt" << false;
        QTest::newRow("html, folder not writable") << "mnuR_HTML"
                                                   << "Dettaglio.htm" << false;
    }
    // Runs the whole way from the menu to the file on disk. A fixture run is put into the
    // program-wide state, the item is chosen, and then either the written bytes or the error
    // message is checked.
    void realExports()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(bool, writable);
        // One folder per row, named after the row, so a folder made unwritable or a file already
        // written cannot affect another row.
        const QString folder = m_dir.filePath(
            QStringLiteral("reali-%1").arg(QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY(QDir().mkpath(folder));
        // The page expected for HTML is built later from this clock's time, so the export and the
        // comparison have to see the same moment.
        EngineClockScope clock;
        HtmlFixture fixture;
        QVERIFY(fixture.load(folder, 1));
        ReportModel model;
        FillReportModel(fixture.questionnaire, fixture.run, fixture.values, model);
        // Saved before the fixture replaces the run state. The guard below restores it on each way
        // out, including failed checks and the early returns of the unwritable and HTML rows. The
        // user-data values are emptied, not restored.
        const RunState runBefore = AppRunState();
        AppRunState() = fixture.run;
        AppReportOutputs().UserDataValues = fixture.values;
        const auto restore = qScopeGuard([&] {
            AppRunState() = runBefore;
            AppReportOutputs().UserDataValues = BoundedArray<QString>();
            AppQuestionnaire().data().ReportSettings.ReportWindowMode = 0;
        });
        AppQuestionnaire().data().ReportSettings.ReportWindowMode = 2;
        ReportWriterForms writers(fixture.questionnaire, model);
        WritersScope scope(&writers);

        const QString path = folder + QLatin1Char('/') + name;
        // Writable rows start with an old file that has to be replaced. Unwritable rows start
        // without one, because an old file that cannot be removed gives a different message, as
        // exportStopsWhenTheOldFileStays shows.
        if (writable)
            QVERIFY(!writeTestFile(path, "vecchio").isEmpty());
        else
            QVERIFY(setUnwritable(folder, true));
        ScriptedDialogs dialogs;
        dialogs->fileAnswers.enqueue(savedAs(path));
        ScriptedMessages messages;
        // Answers the first message shown. In the unwritable rows the error is expected exactly
        // once, so Cancel must not lead to a second one.
        messages->answers.enqueue(MessageAnswer::Cancel);
        ContextMenusFrm menus;
        QWidget owner;
        chooseOnPopup(item);
        menus.popupReportExportMenu(&owner, QPoint(10, 10));
        if (!writable) {
            // Permissions come back before the checks, so that a failed check cannot leave behind
            // a folder that the temporary directory is unable to delete.
            QVERIFY(setUnwritable(folder, false));
            QCOMPARE(messages->texts(),
                     QStringList {QStringLiteral("Si è verificato un errore durante il salvataggio "
                                                 "del rapporto. Autorizzazione negata.")});
            QVERIFY(!QFile::exists(path));
            return;
        }

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        if (item == QLatin1String("mnuR_HTML")) {
            // Compared byte for byte with the page built directly from the same fixture and the
            // same clock.
            QCOMPARE(written, HtmlDetailPage(fixture.source(), clock->wallClock));
            QCOMPARE(messages->texts(),
                     QStringList {QStringLiteral("Il rapporto è stato esportato nel percorso "
                                                 "specificato (%1).")
                                      .arg(path)});
            return;
        }
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il rapporto è stato esportato con successo nel "
                                             "percorso specificato (%1).")
                                  .arg(path)});
        // Splitting at LF leaves the CR at the end of each line and an empty last entry after the
        // closing CR LF.
        const QList<QByteArray> lines = written.split('\n');
        if (item == QLatin1String("mnuR_Text0")) {
            // The text report opens with a rule of 80 asterisks, and its lines end in CR LF.
            QVERIFY(written.startsWith(QByteArray(80, '*') + "\r\nRapporto di Quorilo Player"));
            QVERIFY(written.contains("\r\n    Nome: Anna\r\n"));
            // With the details: the answers of every question.
            QVERIFY(written.contains("*O* Quali colori?\r\n RD Rosso\r\n    Verde\r\n"));
        } else {
            QCOMPARE(lines.size(), 3); // the header, the values and nothing after the last CR LF
            QVERIFY(lines.at(0).startsWith("\"Nome file\",\"Titolo\","));
            // The value of the user-data field, quoted and standing between two commas, so it is a
            // field of its own.
            QVERIFY(lines.at(1).contains(",\"Anna\","));
            QVERIFY(lines.at(1).endsWith("\r"));
        }
    }

    void exportRemovesOnlyTheChosenName()
    {
        // A name with "*" in the working folder is that one file, never a pattern.
        const QString chosen = QDir(TempFolder()).filePath(QStringLiteral("rapporto*.txt"));
        const QString sibling = QDir(TempFolder()).filePath(QStringLiteral("rapporto1.txt"));
        QVERIFY(!writeTestFile(chosen, "vecchio").isEmpty());
        // This name would match the chosen one if "*" were read as a pattern, so its survival is
        // the actual proof.
        QVERIFY(!writeTestFile(sibling, "altro").isEmpty());
        AnsweringWriters writers;
        writers.answer = chosen;
        WritersScope scope(&writers);
        ScriptedDialogs dialogs;
        dialogs->fileAnswers.enqueue(savedAs(chosen));
        ScriptedMessages messages;
        ContextMenusFrm menus;
        // Index 0 is the plain text item and index 1 the delimited one, as in the names mnuR_Text0
        // and mnuR_Text1.
        menus.mnuR_Text_Click(0);
        QVERIFY(!writers.fileWasThere);
        QVERIFY(QFile::exists(sibling));
        QFile::remove(sibling);
    }

    void exportStopsWhenTheOldFileStays()
    {
        // A folder of the chosen name cannot be removed as a file.
        const QString path = m_dir.filePath(QStringLiteral("cartella.txt"));
        QVERIFY(QDir().mkpath(path));
        AnsweringWriters writers;
        // The writer would succeed if it were called, so the empty log below can come only from
        // the failed removal.
        writers.answer = path;
        WritersScope scope(&writers);
        ScriptedDialogs dialogs;
        dialogs->fileAnswers.enqueue(savedAs(path));
        ScriptedMessages messages;
        ContextMenusFrm menus;
        menus.mnuR_Text_Click(1);
        QVERIFY(writers.log.isEmpty());
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Impossibile eliminare il (i) file(s) %1. Il disco (o "
                                             "il file) potrebbe essere di sola lettura.")
                                  .arg(path)});
    }

    // Page items reach the preview as tools named differently from the menu items, while copy and
    // print have calls of their own. A zoom item makes two calls in a fixed order: the zoom with
    // its text and list index, then the text for the box.
    void previewItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("first") << "mnuPP_Page0" << names({"mnuFirstPage"});
        QTest::newRow("previous") << "mnuPP_Page1" << names({"mnuPreviousPage"});
        QTest::newRow("next") << "mnuPP_Page2" << names({"mnuNextPage"});
        QTest::newRow("last") << "mnuPP_Page3" << names({"mnuLastPage"});
        QTest::newRow("copy") << "mnuPP_Copy" << names({"copy"});
        QTest::newRow("print") << "mnuPP_Print" << names({"print"});
        QTest::newRow("150 %") << "mnuPP_Zoom_Percent4"
                               << names({"zoom mnuZoom \"150 %\" 4", "box 150 %"});
    }
    void previewItems()
    {
        QFETCH(QString, item);
        ContextMenusFrm menus;
        RecordingPreview preview;
        chooseOnPopup(item);
        ShowPreviewMenu(preview, QPoint(10, 10));
        QTEST(preview.log, "calls");
    }

    void customZoom_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QStringList>("calls");
        // A typed number is passed on with the index 4, the same as the 150 % item, so the text is
        // what carries the zoom.
        QTest::newRow("120") << std::optional<QString>(QStringLiteral("120"))
                             << names({"zoom mnuZoom \"120 %\" 4", "box 120 %"});
        // An optional without a value stands for a cancelled input box. The next row holds a value
        // that is an empty string, and both must leave the preview untouched.
        QTest::newRow("cancelled") << std::optional<QString>() << QStringList {};
        QTest::newRow("empty") << std::optional<QString>(QString()) << QStringList {};
        QTest::newRow("not a number")
            << std::optional<QString>(QStringLiteral("abc")) << QStringList {};
        QTest::newRow("zero") << std::optional<QString>(QStringLiteral("0")) << QStringList {};
        // Dropped before the preview is called, unlike the 300 in customZoomOnTheRealPreview,
        // which is answered with a message about the range.
        QTest::newRow("too large")
            << std::optional<QString>(QStringLiteral("70000")) << QStringList {};
    }
    void customZoom()
    {
        QFETCH(std::optional<QString>, answer);
        ScriptedMessages messages;
        messages->inputs.enqueue(answer);
        ContextMenusFrm menus;
        RecordingPreview preview;
        chooseOnPopup(QStringLiteral("mnuPP_Zoom_Custom"));
        ShowPreviewMenu(preview, QPoint(10, 10));
        // The input box must have been shown in the rows without calls too, so an empty log means
        // the answer was refused and not that the item did nothing.
        QCOMPARE(messages->inputsShown.size(), 1);
        QCOMPARE(messages->inputsShown.at(0).prompt,
                 QStringLiteral("Inserisci la percentuale di zoom (10..250):"));
        QCOMPARE(messages->inputsShown.at(0).title, QStringLiteral("Zoom"));
        QTEST(preview.log, "calls");
    }

    // Here the menu works on the real preview form, so the zoom of the document and the text of
    // its box can be checked together.
    void customZoomOnTheRealPreview()
    {
        ScriptedMessages messages;
        ContextMenusFrm menus;
        PrintPreviewTestFrm preview;
        PageDocument *document = preview.VSPrinter1;
        // Gives the preview a finished document with some text before its zoom is changed.
        QVERIFY(document->beginDoc());
        document->print(QStringLiteral("Anteprima"));
        document->endDoc();
        messages->inputs.enqueue(QStringLiteral("120"));
        chooseOnPopup(QStringLiteral("mnuPP_Zoom_Custom"));
        ShowPreviewMenu(preview, QPoint(10, 10));
        QCOMPARE(document->zoom(), 120);
        QCOMPARE(preview.zoomBox()->currentText(), QStringLiteral("120 %"));

        // 300 lies outside 10 to 250. The message has to appear, and both the zoom and the box
        // have to keep the 120 set above, so this step depends on the first one.
        messages->inputs.enqueue(QStringLiteral("300"));
        chooseOnPopup(QStringLiteral("mnuPP_Zoom_Custom"));
        ShowPreviewMenu(preview, QPoint(10, 10));
        QCOMPARE(messages->texts().last(),
                 QStringLiteral("Il valore di zoom deve essere compreso tra 10% e 250%."));
        QCOMPARE(document->zoom(), 120);
        QCOMPARE(preview.zoomBox()->currentText(), QStringLiteral("120 %"));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The .moc file
// has to be included here because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(tst_ContextMenus)
#include "tst_contextmenus.moc"
