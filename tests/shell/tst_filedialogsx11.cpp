// Qt's own file dialogs as the program opens them, and the lists of its open dialog and disk
// picker, in Italian, on a real X11 display: a private Xvfb server with a window manager
// (openbox), both started by the test. The lists show their headings and their sizes, types and
// dates whole and their frames on every side, and open with Enter, pressed through the X server,
// the row that shows the focus; at 96 dpi and again, in a process of its own, at 120 dpi. With
// QUORILO_SCREENSHOTS naming a folder, a picture of each dialog is kept there (those at 120 dpi
// in its folder "120dpi").

#include "Platform/CommonDialogService.h"
#include "Platform/ProgramLocale.h"
#include "Platform/forms/QtCommonDialogs.h"
#include "core/Environment.h"
#include "core/PlayerSettings.h"
#include "core/StartUp.h"
#include "shell/FilesFromDiskFrm.h"
#include "shell/OpenDialogRules.h"
#include "shell/OpenFrm.h"
#include "support/FrameEdges.h"
#include "support/PrivateDisplay.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The least room, in pixels, between a button and the edge of its window.
constexpr int edgeMargin = 6;

// A step of a keyboard test that clicks the list's second row with the pointer.
const QString clickSecondRow = QStringLiteral("click the second row");
// The key that clears the selection of the row with the focus, which keeps its focus frame.
const QString clearSelection = QStringLiteral("ctrl+space");

// Keys pressed and released as a person types them, through the X server, by their X names
// ("alt+r", "Tab", "Return").
bool pressKeys(const QStringList &keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys)
        == 0;
}

// A click of the left button at a point of the screen (in the toolkit's scaled pixels), through
// the X server, which counts its own.
bool pointerClick(const QPoint &at)
{
    const QPoint device = (QPointF(at) * qApp->devicePixelRatio()).toPoint();
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(device.x()),
                              QString::number(device.y()), QStringLiteral("click"),
                              QStringLiteral("1")})
        == 0;
}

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

    void cleanup() { ArchivePath.clear(); }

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
        const QStringList cut = cutColumns(view, true) + ControlsOutsideTheirParents(&dialog)
            + MissingFrameEdges(&dialog);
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

    // The recent files from the keyboard: the row that shows the focus is the row Enter opens,
    // however the list took the focus (the page's access key hands it over, Tab and Shift+Tab
    // bring it back), also where Ctrl+Space has cleared its selection; a click still opens the
    // row clicked.
    void recentRowOpensWithEnter_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("opened");
        const QString first = QStringLiteral("/q/storia.qrl");
        const QString second = QStringLiteral("/q/geografia.qrl");
        QTest::newRow("access key") << QStringList {QStringLiteral("alt+r")} << first;
        QTest::newRow("access key, then Down")
            << QStringList {QStringLiteral("alt+r"), QStringLiteral("Down")} << second;
        QTest::newRow("out with Tab, back with Shift+Tab")
            << QStringList {QStringLiteral("alt+r"), QStringLiteral("Tab"),
                            QStringLiteral("shift+Tab")}
            << first;
        QTest::newRow("round the buttons and the tabs with Tab")
            << QStringList {QStringLiteral("alt+r"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                            QStringLiteral("Tab"),   QStringLiteral("Tab"), QStringLiteral("Tab")}
            << first;
        QTest::newRow("a click on the second row from the buttons")
            << QStringList {QStringLiteral("alt+r"), QStringLiteral("Tab"), clickSecondRow}
            << second;
        QTest::newRow("Ctrl+Space cleared the first row's selection")
            << QStringList {QStringLiteral("alt+r"), clearSelection} << first;
        QTest::newRow("Down, then Ctrl+Space cleared the second row's selection")
            << QStringList {QStringLiteral("alt+r"), QStringLiteral("Down"), clearSelection}
            << second;
    }
    void recentRowOpensWithEnter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, opened);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        ScriptedMessages messages;
        SaveRegistrySetting(QStringLiteral("RecentFiles"), QStringLiteral("File1"),
                            QStringLiteral("/q/storia.qrl;24/12/2026"));
        SaveRegistrySetting(QStringLiteral("RecentFiles"), QStringLiteral("File2"),
                            QStringLiteral("/q/geografia.qrl;23/12/2026"));
        OpenFrm dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, 20000));
        QVERIFY(framedByManager(&dialog));
        settleEvents();
        QTreeWidget *list = dialog.ListView1;
        for (const QString &step : std::as_const(steps)) {
            if (step == clickSecondRow) {
                const QRect row = list->visualItemRect(list->topLevelItem(1));
                QVERIFY(pointerClick(list->viewport()->mapToGlobal(row.center())));
            } else {
                QVERIFY(pressKeys({step}));
            }
            settleEvents();
        }
        QVERIFY(list->hasFocus());
        if (steps.last() == clearSelection)
            QVERIFY(list->selectedItems().isEmpty());
        keepScreenshot(grabScreenArea(frameOnScreen(&dialog)), QStringLiteral("open-recent.png"));
        const QStringList faults
            = ControlsOutsideTheirParents(&dialog) + MissingFrameEdges(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        QVERIFY(pressKeys({QStringLiteral("Return")}));
        QTRY_VERIFY2(!dialog.isVisible(), qPrintable(messages->texts().join(u'/')));
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(dialog.FileName(), opened);
    }

    // The archive list, once it has listed its folder, taken again with Tab: Enter opens the
    // row that shows the focus, also where Ctrl+Space has cleared its selection.
    void archiveRowOpensWithEnter_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("as the list takes the focus") << QStringList();
        QTest::newRow("Ctrl+Space cleared the selection") << QStringList {clearSelection};
    }
    void archiveRowOpensWithEnter()
    {
        QFETCH(QStringList, keys);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        ScriptedMessages messages;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        writeFile(folder.filePath(QStringLiteral("storia.qrl")), 1536);
        ArchivePath = folder.path();
        OpenFrm dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, 20000));
        QVERIFY(framedByManager(&dialog));
        QTreeView *view = dialog.FileView1;
        QVERIFY(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; },
                                10000));
        settleEvents();
        // Round the buttons and the tabs.
        QVERIFY(pressKeys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                           QStringLiteral("Tab"), QStringLiteral("Tab")}));
        QTRY_VERIFY(view->hasFocus());
        if (!keys.isEmpty()) {
            QVERIFY(pressKeys(keys));
            settleEvents();
            QVERIFY(view->selectionModel()->selectedRows().isEmpty());
        }
        QVERIFY(pressKeys({QStringLiteral("Return")}));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(dialog.FileName(), folder.filePath(QStringLiteral("storia.qrl")));
    }

    // The disk picker hands its list the focus: Enter opens the row it shows the focus on, also
    // where Ctrl+Space has cleared its selection.
    void diskPickerRowOpensWithEnter_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("as the picker opens") << QStringList();
        QTest::newRow("Ctrl+Space cleared the selection") << QStringList {clearSelection};
    }
    void diskPickerRowOpensWithEnter()
    {
        QFETCH(QStringList, keys);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        ScriptedMessages messages;
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        writeFile(disk.filePath(QStringLiteral("Storia.qrl")), 1536);
        const QStringList volumes {disk.path()};
        setRemovableVolumeProvider([volumes] { return volumes; });
        OpenFrm dialog;
        dialog.show();
        QVERIFY(framedByManager(&dialog));
        FilesFromDiskFrm picker(&dialog);
        setRemovableVolumeProvider({});
        picker.show();
        picker.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&picker, 20000));
        QVERIFY(framedByManager(&picker));
        settleEvents();
        QVERIFY(picker.List1->hasFocus());
        if (!keys.isEmpty()) {
            QVERIFY(pressKeys(keys));
            settleEvents();
            QVERIFY(picker.List1->selectedItems().isEmpty());
        }
        QVERIFY(pressKeys({QStringLiteral("Return")}));
        QTRY_VERIFY2(!picker.isVisible(), qPrintable(messages->texts().join(u'/')));
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(dialog.pathLabel(0), disk.filePath(QStringLiteral("Storia.qrl")));
    }

    // The same dialogs at 120 dpi, where Qt scales them by 1.25.
    void at120Dpi()
    {
        const QString failed = runScaled(
            QStringLiteral("1.25"),
            {QStringLiteral("fileListShowsItsColumnsWhole"),
             QStringLiteral("folderPickerShowsItsColumnsWhole"),
             QStringLiteral("openDialogArchiveList"), QStringLiteral("diskPickerShowsItsListWhole"),
             QStringLiteral("recentRowOpensWithEnter"), QStringLiteral("archiveRowOpensWithEnter"),
             QStringLiteral("diskPickerRowOpensWithEnter")},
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
