// Qt's own file dialogs as the program opens them, and the file list of its open dialog, in
// Italian, on a real X11 display: a private Xvfb server with a window manager (openbox), both
// started by the test. The lists show their headings and their sizes, types and dates whole,
// the disk picker's list its frame on every side, at 96 dpi and again, in a process of its own, at
// 120 dpi; with QUORILO_SCREENSHOTS naming a folder, a picture of each dialog is kept there (those
// at 120 dpi in its folder "120dpi").

#include "Platform/CommonDialogService.h"
#include "Platform/ProgramLocale.h"
#include "Platform/forms/QtCommonDialogs.h"
#include "core/Environment.h"
#include "core/StartUp.h"
#include "shell/FilesFromDiskFrm.h"
#include "shell/OpenDialogRules.h"
#include "shell/OpenFrm.h"
#include "support/FrameEdges.h"
#include "support/PrivateDisplay.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// The least room, in pixels, between a button and the edge of its window.
constexpr int edgeMargin = 6;

// A file of `size` bytes last changed on Christmas Eve at 22:05, a day with two digits.
void writeFile(const QString &path, qsizetype size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(size, 'x')), size);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 24), QTime(22, 5)),
                             QFileDevice::FileModificationTime));
}

// What of a file list does not show whole: a heading, a cell of the size, type or date column
// (each named by its column's heading), or, where the list must show every column at once, a
// column it scrolls to.
QStringList cutColumns(const QTreeView *view, bool mayScroll)
{
    QStringList cut;
    if (!view || !view->isVisible())
        return {QStringLiteral("no detailed list shown")};
    QHeaderView *header = view->header();
    const QAbstractItemView *cells = view;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString heading
            = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (header->sectionSize(column) < header->sectionSizeHint(column))
            cut << QStringLiteral("heading \"%1\" (%2 of %3 px)")
                       .arg(heading)
                       .arg(header->sectionSize(column))
                       .arg(header->sectionSizeHint(column));
        // The names may be long and are cut at the end, as every file list cuts them.
        if (column > 0 && header->sectionSize(column) < cells->sizeHintForColumn(column))
            cut << QStringLiteral("cells of \"%1\" (%2 of %3 px)")
                       .arg(heading)
                       .arg(header->sectionSize(column))
                       .arg(cells->sizeHintForColumn(column));
    }
    if (!mayScroll && header->length() > view->viewport()->width())
        cut << QStringLiteral("the list needs %1 px and shows %2")
                   .arg(header->length())
                   .arg(view->viewport()->width());
    return cut;
}

// The same of the detailed list of Qt's file dialog, which shows every column at once.
QStringList cutColumns(QFileDialog *dialog)
{
    return cutColumns(dialog->findChild<QTreeView *>(QStringLiteral("treeView")), false);
}

// What the file dialog about to open showed: whether it listed its folder, and what it cut or
// placed at its edge.
struct DialogLook
{
    bool listed = false;
    QStringList faults;
};

// Looks at the next file dialog once it lists `rows` entries, keeps a picture of it as
// `picture`, then closes it.
void lookAtTheNextDialog(DialogLook &look, int rows, const QString &picture)
{
    QTimer::singleShot(0, [&look, rows, picture] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        look.listed = framedByManager(dialog) && view
            && QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == rows; },
                               10000);
        settleEvents();
        look.faults
            = CutOffTexts(dialog) + cutColumns(dialog) + ButtonsAtTheEdge(dialog, edgeMargin);
        keepScreenshot(grabScreenArea(frameOnScreen(dialog)), picture);
        dialog->reject();
    });
}

} // namespace

class TestFileDialogsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        UseItalianLocale();
        QVERIFY2(InstallQtTranslations(), "Qt's Italian catalogs are not installed");
        QVERIFY2(waitForWindowManager(), "openbox manages no window");
    }

    void fileListShowsItsColumnsWhole_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("picture");
        QTest::newRow("open") << false << QStringLiteral("file-open.png");
        QTest::newRow("save") << true << QStringLiteral("file-save.png");
    }
    void fileListShowsItsColumnsWhole()
    {
        QFETCH(bool, save);
        QFETCH(QString, picture);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        writeFile(folder.filePath(QStringLiteral("storia.qrl")), 1536);
        writeFile(folder.filePath(QStringLiteral("esito.prt")), 1200000);
        writeFile(folder.filePath(QStringLiteral("archivio.zip")), 48);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Risultati")));

        FileDialogRequest request;
        request.save = save;
        request.title = save ? QStringLiteral("File di stampa...") : QStringLiteral("Apri");
        request.initialFolder = folder.path();
        request.filters = ParseFileFilter(QStringLiteral("Tutti i files (*.*)|*.*"));
        DialogLook look;
        lookAtTheNextDialog(look, 4, picture);
        QtCommonDialogs dialogs;
        QVERIFY(!dialogs.showFileDialog(request).accepted);
        QVERIFY2(look.listed, "the dialog did not list the folder");
        QVERIFY2(look.faults.isEmpty(), qPrintable(look.faults.join(QStringLiteral(", "))));
    }

    void folderPickerShowsItsColumnsWhole()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Risultati")));
        DialogLook look;
        lookAtTheNextDialog(look, 1, QStringLiteral("folder.png"));
        QtCommonDialogs dialogs;
        QCOMPARE(dialogs.browseForFolder(nullptr, QStringLiteral("Cartella dei rapporti:"),
                                         folder.path()),
                 std::nullopt);
        QVERIFY2(look.listed, "the picker did not list the folder");
        QVERIFY2(look.faults.isEmpty(), qPrintable(look.faults.join(QStringLiteral(", "))));
    }

    // The program's own open dialog lists the archive folder with the same columns: its
    // window has the design's size, so the list may scroll, but shows what it shows whole.
    void openDialogArchiveList()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        writeFile(folder.filePath(QStringLiteral("storia.qrl")), 1536);
        writeFile(folder.filePath(QStringLiteral("geografia.qrl")), 1200000);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Classe 3B")));
        ArchivePath = folder.path();
        OpenFrm dialog;
        dialog.show();
        QVERIFY(framedByManager(&dialog));
        dialog.fpTabPro1->setCurrentIndex(OpenFrm::ArchivePage);
        QTreeView *view = dialog.FileView1;
        QVERIFY(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; },
                                10000));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&dialog)), QStringLiteral("open-archive.png"));
        const QStringList cut = cutColumns(view, true);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        ArchivePath.clear();
    }

    // The disk picker over the open dialog: its list shows its frame on every side, inside its
    // page, and its texts and buttons show whole.
    void diskPickerShowsItsListWhole()
    {
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        writeFile(disk.filePath(QStringLiteral("Storia.qrl")), 1536);
        writeFile(disk.filePath(QStringLiteral("geografia.qrl")), 48);
        const QStringList volumes {disk.path()};
        setRemovableVolumeProvider([volumes] { return volumes; });
        OpenFrm dialog;
        dialog.show();
        QVERIFY(framedByManager(&dialog));
        FilesFromDiskFrm picker(&dialog);
        picker.show();
        QVERIFY(framedByManager(&picker));
        QVERIFY(QTest::qWaitForWindowActive(&picker, 20000));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(&picker)), QStringLiteral("disk-picker.png"));
        setRemovableVolumeProvider({});
        QCOMPARE(picker.fpTabPro1->tabText(0), QStringLiteral("Disco A:"));
        QCOMPARE(picker.List1->count(), 2);
        const QStringList faults = CutOffTexts(&picker) + ButtonsAtTheEdge(&picker, edgeMargin)
            + ControlsOutsideTheirParents(&picker) + MissingFrameEdges(&picker);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // The same dialogs at 120 dpi, where Qt scales them by 1.25.
    void at120Dpi()
    {
        const QString failed = runScaled(QStringLiteral("1.25"),
                                         {QStringLiteral("fileListShowsItsColumnsWhole"),
                                          QStringLiteral("folderPickerShowsItsColumnsWhole"),
                                          QStringLiteral("openDialogArchiveList"),
                                          QStringLiteral("diskPickerShowsItsListWhole")},
                                         QStringLiteral("120dpi"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::WithWindowManager);
    QApplication app(argc, argv);
    TestFileDialogsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filedialogsx11.moc"
