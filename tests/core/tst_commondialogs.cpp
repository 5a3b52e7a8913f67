/*
 * Checks the common-dialog functions and the clsCommonDialog object without opening a window.
 * ScriptedDialogs stands in for the dialog service: a test queues answers, makes the call, then
 * inspects both the recorded request and what came back to the caller. A dialog shown with no
 * answer queued behaves as cancelled, which the cancel tests rely on. Messages go to
 * ScriptedMessages in the same way. The pointer shape and the current printer are program-wide
 * state, so a test that changes them affects what runs after it.
 */
#include "Platform/Pointer.h"
#include "core/CommonDialogs.h"
#include "core/clsCommonDialog.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"

#include <QTest>

namespace {

// Builds the answer of a user who pressed OK on a page range. The limits stay at 1 to 5, matching
// the range the print test passes in, so only the chosen values vary.
PrintDialogAnswer acceptedPrint(int copies, int from, int to, const QString &printer)
{
    PrintDialogAnswer answer;
    answer.result = PrintDialogAnswer::Result::Accepted;
    answer.copies = copies;
    answer.fromPage = from;
    answer.toPage = to;
    answer.minPage = 1;
    answer.maxPage = 5;
    answer.flags = PrintDialogFlag::PageNums;
    answer.printer.printerName = printer;
    // The copy count goes into the printer choice as well, so both places in the answer agree.
    answer.printer.copies = copies;
    return answer;
}

} // namespace

class TestCommonDialogs : public QObject
{
    Q_OBJECT

private slots:
    // A filter string alternates caption and pattern between bars, so four pieces give two
    // filters.
    void filterList()
    {
        const QList<FileFilter> filters
            = ParseFileFilter(QStringLiteral("Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*"));
        // The parentheses around the expected list keep its commas from splitting the macro's
        // arguments.
        QCOMPARE(
            filters,
            (QList<FileFilter> {{QStringLiteral("Questionari (*.qrl)"), {QStringLiteral("*.qrl")}},
                                {QStringLiteral("Tutti i files (*.*)"), {QStringLiteral("*.*")}}}));
        // One filter may hold several patterns, divided by semicolons. value(0) yields a default
        // filter if parsing gave none, so that case fails the comparison instead of reading past
        // the list.
        QCOMPARE(ParseFileFilter(QStringLiteral("Immagini|*.bmp;*.jpg")).value(0).patterns,
                 (QStringList {QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}));
        QVERIFY(ParseFileFilter(QString()).isEmpty());
    }

    // The rule under test is Min <= FromPage <= ToPage <= Max. The value just written wins and the
    // others move only as far as needed to restore the order.
    void pageValuesStayConsistent_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("minMaxFromTo");
        // Start: Min 2, Max 5, FromPage 3, ToPage 4.
        QTest::newRow("FromPage above Max")
            << QStringLiteral("FromPage") << 7 << QList<int> {2, 7, 7, 7};
        // FromPage 1 pulls Min down from 2 to 1, while ToPage 4 and Max 5 already fit and stay.
        QTest::newRow("FromPage below Min")
            << QStringLiteral("FromPage") << 1 << QList<int> {1, 5, 1, 4};
        QTest::newRow("ToPage below FromPage")
            << QStringLiteral("ToPage") << 2 << QList<int> {2, 5, 2, 2};
        // ToPage 9 lifts Max from 5 to 9; FromPage 3 is still below it and stays.
        QTest::newRow("ToPage above Max")
            << QStringLiteral("ToPage") << 9 << QList<int> {2, 9, 3, 9};
        QTest::newRow("Min raises the rest")
            << QStringLiteral("Min") << 6 << QList<int> {6, 6, 6, 6};
        QTest::newRow("Max lowers the rest")
            << QStringLiteral("Max") << 1 << QList<int> {1, 1, 1, 1};
        // -3 is clamped to 0 first, and 0 is below the other three values, so none of them moves.
        QTest::newRow("negative is stored as 0")
            << QStringLiteral("Min") << -3 << QList<int> {0, 5, 3, 4};
    }
    void pageValuesStayConsistent()
    {
        QFETCH(QString, written);
        QFETCH(int, value);
        QFETCH(QList<int>, minMaxFromTo);
        clsCommonDialog dialog;
        dialog.setMax(5);
        dialog.setMin(2);
        dialog.setFromPage(3);
        dialog.setToPage(4);
        // Confirms the starting values, so a wrong result further down can only come from the
        // single write that follows.
        QCOMPARE((QList<int> {dialog.Min(), dialog.Max(), dialog.FromPage(), dialog.ToPage()}),
                 (QList<int> {2, 5, 3, 4}));
        if (written == QLatin1String("Min"))
            dialog.setMin(value);
        else if (written == QLatin1String("Max"))
            dialog.setMax(value);
        else if (written == QLatin1String("FromPage"))
            dialog.setFromPage(value);
        else
            dialog.setToPage(value);
        QCOMPARE((QList<int> {dialog.Min(), dialog.Max(), dialog.FromPage(), dialog.ToPage()}),
                 minMaxFromTo);
    }

    // A negative count is stored as 0. With UseDevModeCopiesAndCollate set, Copies reads 1
    // although 3 was stored just before.
    void copies()
    {
        clsCommonDialog dialog;
        dialog.setCopies(-2);
        QCOMPARE(dialog.Copies(), qint16(0));
        dialog.setCopies(3);
        QCOMPARE(dialog.Copies(), qint16(3));
        dialog.Flags = PrintDialogFlag::UseDevModeCopiesAndCollate;
        QCOMPARE(dialog.Copies(), qint16(1));
    }

    void openDialogAnswers()
    {
        ScriptedDialogs dialogs;
        dialogs->fileAnswers.enqueue({true, {QStringLiteral("/home/u/Questionari/storia.qrl")}, 2});
        // The pointer is made busy before the call because the dialog must leave the caller's
        // shape in place afterwards.
        setPointer(PointerShape::Busy);
        const QString chosen = ShowFileDialog(
            nullptr, QStringLiteral("Apri"), QStringLiteral("qrl"), QStringLiteral("test.qrl"),
            QStringLiteral("Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*"), 1,
            FileDialogFlag::FileMustExist, QStringLiteral("Open"), QStringLiteral("/home/u"));
        QCOMPARE(chosen, QStringLiteral("/home/u/Questionari/storia.qrl"));
        QCOMPARE(currentPointer(), PointerShape::Busy);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        const FileDialogRequest &request = dialogs->fileRequests.at(0);
        QVERIFY(!request.save);
        QCOMPARE(request.title, QStringLiteral("Apri"));
        QCOMPARE(request.fileName, QStringLiteral("test.qrl"));
        QCOMPARE(request.initialFolder, QStringLiteral("/home/u"));
        QCOMPARE(request.defaultExtension, QStringLiteral("qrl"));
        QCOMPARE(request.filters.size(), 2);
        QCOMPARE(request.filterIndex, 1);
        QCOMPARE(request.flags, qint32(FileDialogFlag::FileMustExist));
    }

    // No answer is queued, so the dialog is cancelled. The result is empty and not the proposed
    // rapporto.txt, which lets a caller tell a cancel from a choice.
    void cancelGivesEmptyName()
    {
        ScriptedDialogs dialogs;
        QCOMPARE(ShowFileDialog(nullptr, {}, {}, QStringLiteral("rapporto.txt"), {}, 0, 0,
                                QStringLiteral("Save"), {}),
                 QString());
        QVERIFY(dialogs->fileRequests.at(0).save);
    }

    // The mode text is case-sensitive: "open" is not "Open". Such a call opens no dialog, shows
    // the error text and hands back the given name with its outer blanks trimmed.
    void unknownModeIsReported()
    {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        QCOMPARE(ShowFileDialog(nullptr, {}, {}, QStringLiteral(" test.qrl "), {}, 0, 0,
                                QStringLiteral("open"), {}),
                 QStringLiteral("test.qrl"));
        QVERIFY(dialogs->fileRequests.isEmpty());
        QCOMPARE(messages->texts(), QStringList {QStringLiteral("SHOWFILEDIALOG INTERNAL ERROR")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::None);
    }

    void fileDialogObject()
    {
        ScriptedDialogs dialogs;
        clsCommonDialog dialog;
        dialogs->fileAnswers.enqueue({true, {QStringLiteral("/q/a.qrl")}, 1});
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(dialog.FileName, QStringLiteral("/q/a.qrl"));
        QCOMPARE(dialog.FileTitle(), QStringLiteral("a.qrl"));
        QCOMPARE(dialog.FilterIndex, 1);

        // Several chosen files come back in one string separated by null characters: the common
        // folder first, then the bare names. /q/a.qrl and /q/b.qrl become /q, a.qrl, b.qrl.
        dialogs->fileAnswers.enqueue(
            {true, {QStringLiteral("/q/a.qrl"), QStringLiteral("/q/b.qrl")}, 1});
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(
            dialog.FileName.split(QChar(0)),
            (QStringList {QStringLiteral("/q"), QStringLiteral("a.qrl"), QStringLiteral("b.qrl")}));

        // Nothing is queued for the save dialog, so it is cancelled. With CancelError set the
        // cancel is also readable as an error, and the earlier FileName is cleared.
        dialog.CancelError = true;
        QVERIFY(!dialog.ShowSave());
        QCOMPARE(dialog.FileName, QString());
        QCOMPARE(dialog.ErrorNumber(), 32755);
        QCOMPARE(dialog.ErrorDescription(), QStringLiteral("Cancel."));
        QCOMPARE(dialog.ErrorSource(), QStringLiteral("FileSaveDialog"));
    }

    // The caller's from and to serve both as the allowed limits and as the preselected range, so 1
    // and 5 appear twice in the request. On acceptance the three variables are overwritten with
    // the answer.
    void printDialogPresentsTheRange()
    {
        ScriptedDialogs dialogs;
        qint16 copies = 2, from = 1, to = 5;
        dialogs->printAnswers.enqueue(acceptedPrint(3, 2, 4, QStringLiteral("Ufficio")));
        QVERIFY(ShowPrintDialog(nullptr, copies, from, to));
        const PrintDialogRequest &request = dialogs->printRequests.at(0);
        QCOMPARE((QList<int> {request.minPage, request.maxPage, request.fromPage, request.toPage,
                              request.copies}),
                 (QList<int> {1, 5, 1, 5, 2}));
        // The whole flag word is compared, so one flag more or less fails here.
        QCOMPARE(request.flags, qint32(0x100004));
        QCOMPARE((QList<int> {copies, from, to}), (QList<int> {3, 2, 4}));
        QCOMPARE(CurrentPrinter().printerName, QStringLiteral("Ufficio"));

        // The next dialog starts on the printer chosen last.
        ShowPrintDialog(nullptr, copies, from, to);
        // Looked up in the list again, because the second call appended a request and may have
        // moved the element that the earlier reference points to.
        QCOMPARE(dialogs->printRequests.at(1).printer.printerName, QStringLiteral("Ufficio"));
        // The chosen printer outlives the test; without this reset later print dialogs would start
        // on Ufficio.
        CurrentPrinter() = PrinterChoice();
    }

    void printCancelLeavesValues()
    {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        qint16 copies = 2, from = 1, to = 5;
        // An unanswered print dialog counts as a cancel: it returns false, keeps the three values
        // and shows no message, unlike the missing printer below.
        QVERIFY(!ShowPrintDialog(nullptr, copies, from, to));
        QCOMPARE((QList<int> {copies, from, to}), (QList<int> {2, 1, 5}));
        QVERIFY(messages->shown.isEmpty());
    }

    // A missing printer is told apart from a cancel. The function shows one message and keeps the
    // values; the object reports the case through ExtendedError.
    void noPrinterIsTold()
    {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        PrintDialogAnswer none;
        none.result = PrintDialogAnswer::Result::NoPrinter;
        dialogs->printAnswers.enqueue(none);
        qint16 copies = 1, from = 1, to = 3;
        QVERIFY(!ShowPrintDialog(nullptr, copies, from, to));
        QCOMPARE((QList<int> {copies, from, to}), (QList<int> {1, 1, 3}));
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(messages->shown.at(0).request.text.contains(QStringLiteral("stampante")));

        clsCommonDialog dialog;
        dialogs->printAnswers.enqueue(none);
        QVERIFY(!dialog.ShowPrinter());
        QCOMPARE(dialog.ExtendedError(), clsCommonDialog::NoDefaultPrinterError);
    }

    void colorDialog()
    {
        ScriptedDialogs dialogs;
        clsCommonDialog dialog;
        dialog.Color = 0x0000FF;
        dialogs->colorAnswers.enqueue(0x00FF00u);
        QVERIFY(dialog.ShowColor());
        QCOMPARE(dialog.Color, 0x00FF00);
        QCOMPARE(dialogs->colorRequests.value(0), 0x0000FFu);
        QCOMPARE(dialogs->lastCustomColors.size(), 16);
        QCOMPARE(dialogs->lastCustomColors.first(), 0xFFFFFFu);
        // The 16 custom colours form a grey ramp that falls by 0x101010 per entry: from 0xFFFFFF
        // down to 0xFFFFFF - 0xF0F0F0 = 0x0F0F0F.
        QCOMPARE(dialogs->lastCustomColors.last(), 0xFFFFFFu - 15 * 0x101010u);
        // The second call has no answer left, so it is cancelled and must keep the green chosen
        // before.
        dialog.CancelError = true;
        QVERIFY(!dialog.ShowColor());
        QCOMPARE(dialog.Color, 0x00FF00);
        QCOMPARE(dialog.ErrorSource(), QStringLiteral("ColorDialog"));
    }

    void fontDialog()
    {
        ScriptedDialogs dialogs;
        clsCommonDialog dialog;
        dialog.FontName = QStringLiteral("Arial");
        dialog.setFontSize(12);
        // Bold starts as true and the answer says false, so the later check proves that the answer
        // also clears a style. The colour in the answer ends up in the same Color property the
        // colour dialog uses.
        dialog.FontBold = true;
        dialogs->fontAnswers.enqueue(
            FontChoice {QStringLiteral("Times New Roman"), 14, false, true, true, false, 0xFF});
        QVERIFY(dialog.ShowFont());
        QCOMPARE(dialogs->fontRequests.value(0).name, QStringLiteral("Arial"));
        QCOMPARE(dialogs->fontRequests.value(0).size, 12);
        QVERIFY(dialogs->fontRequests.value(0).bold);
        QCOMPARE(dialog.FontName, QStringLiteral("Times New Roman"));
        QCOMPARE(dialog.FontSize(), 14);
        QVERIFY(!dialog.FontBold);
        QVERIFY(dialog.FontItalic);
        QVERIFY(dialog.FontUnderline);
        QCOMPARE(dialog.Color, 0xFF);
    }

    // The first call is cancelled and gives an empty path, yet its start folder is still recorded,
    // as the second half of the request pair.
    void folderPicker()
    {
        ScriptedDialogs dialogs;
        QCOMPARE(BrowseForFolder(nullptr, QStringLiteral("Seleziona la cartella"),
                                 QStringLiteral("/srv/rapporti")),
                 QString());
        QCOMPARE(dialogs->folderRequests.value(0).second, QStringLiteral("/srv/rapporti"));
        dialogs->folderAnswers.enqueue(QStringLiteral("/srv/archivio"));
        QCOMPARE(BrowseForFolder(nullptr, QString(), QString()), QStringLiteral("/srv/archivio"));
    }
};

// The generated main creates no GUI application, so the tests must stay with scripted dialogs. The
// .moc include is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCommonDialogs)
#include "tst_commondialogs.moc"
