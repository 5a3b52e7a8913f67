/*
 * Tests the open dialog and the disk picker that hands its choice back to it, along with the rules
 * for removable volumes and the command that runs the dialog and returns the chosen path. What the
 * windows show comes from shared state: the settings file, ArchivePath and the volume provider.
 * The tests therefore set these before they build a window, init resets the first two, and a
 * Volumes object takes its provider away again. The outcome is read from FileName(), which is
 * empty when nothing was chosen.
 */
#include <QtTest>

#include "Platform/CommonDialogService.h"
#include "Platform/Registry.h"
#include "Platform/forms/HyperTextView.h"
#include "core/Environment.h"
#include "core/PlayerSettings.h"
#include "shell/FilesFromDiskFrm.h"
#include "shell/OpenDialogRules.h"
#include "shell/OpenFrm.h"
#include "shell/ProgramCommandWindows.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Expected when OK is pressed on the file page without a path or on the recent page without a row.
// It is compared as a whole, accent included.
const QString noFile = QStringLiteral("Non è stato specificato nessun file da aprire.");

// Number 2 is stored as "File2". The text goes in as given, normally a path and a date with a
// semicolon between them, so a test can also store a malformed entry.
void writeRecent(int number, const QString &text)
{
    SaveRegistrySetting(QStringLiteral("RecentFiles"), QStringLiteral("File%1").arg(number), text);
}

// The names the archive view lists under its root, once the model has read the folder.
QStringList listedNames(OpenFrm &dialog)
{
    QStringList names;
    QAbstractItemModel *model = dialog.FileView1->model();
    const QModelIndex root = dialog.FileView1->rootIndex();
    // Only rows the model has already loaded are counted. A call made too early gives a short
    // list, which is why callers repeat it through QTRY_COMPARE.
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    // Makes the result independent of the model's order. Capitals sort before small letters, so
    // "Upper.QRL" comes before "lower.qrl" and "sub".
    names.sort();
    return names;
}

// Looks the name up in the folder the dialog shows now, so the answer changes once a subfolder is
// entered. The index belongs to fileModel and is handed straight to FileView1, which works only
// while the view uses that model with no proxy between them.
QModelIndex archiveItem(OpenFrm &dialog, const QString &name)
{
    return dialog.fileModel->index(QDir(dialog.archiveFolder()).filePath(name));
}

// Writes an empty file.
void touch(const QString &path)
{
    writeTestFile(path, QByteArray());
}

// Installs removable volumes for the lifetime of the object.
struct Volumes
{
    explicit Volumes(const QStringList &roots)
    {
        // The lambda keeps its own copy of the list, so the caller may pass a temporary one.
        setRemovableVolumeProvider([roots] { return roots; });
    }
    // An empty function uninstalls the provider. Were it left in place, later tests would see
    // folders that are gone, and systemVolumesAreFilteredInMountOrder could not reach the system's
    // own list.
    ~Volumes() { setRemovableVolumeProvider({}); }
};

} // namespace

class tst_OpenDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void init()
    {
        QFile::remove(RegistryFilePath());
        // A path left over from another test would make the next dialog open on the archive page.
        ArchivePath.clear();
    }

    void recentDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        // The date is read as day, month, year: 05/03/2001 is the fifth of March and is shown in
        // the long Italian form.
        QTest::newRow("date") << "/q/a.qrl;05/03/2001"
                              << "/q/a.qrl" << QStringLiteral("lunedì, 05 marzo 2001");
        QTest::newRow("no semicolon") << "/q/b.qrl"
                                      << "/q/b.qrl" << QString();
        QTest::newRow("not a date") << "x;notadate"
                                    << "x" << QString();
        // Well formed, but February has no day 31. The path must survive and only the date column
        // stays empty.
        QTest::newRow("impossible day") << "/q/c.qrl;31/02/2001"
                                        << "/q/c.qrl" << QString();
        // The path ends at the first semicolon, which leaves "/q/d". What follows starts with
        // "e.qrl" and is not a date, so none is shown.
        QTest::newRow("path with semicolons") << "/q/d;e.qrl;01/01/2000"
                                              << "/q/d" << QString();
    }
    void recentDates()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        writeRecent(1, stored);
        OpenFrm dialog;
        QCOMPARE(dialog.ListView1->topLevelItemCount(), 1);
        QCOMPARE(dialog.ListView1->topLevelItem(0)->text(0), path);
        QCOMPARE(dialog.ListView1->topLevelItem(0)->text(1), shown);
        // One entry is enough to enable the page, even if its date can't be read.
        QVERIFY(dialog.fpTabPro1->isTabEnabled(OpenFrm::RecentPage));
    }

    void recentListStopsAtAGap()
    {
        // File4 is missing, so reading ends after File3 and the entry stored as File5 is not
        // listed.
        for (int n : {1, 2, 3, 5})
            writeRecent(n, QStringLiteral("/q/%1.qrl;01/01/2020").arg(n));
        OpenFrm dialog;
        QCOMPARE(dialog.ListView1->topLevelItemCount(), 3);
        QCOMPARE(dialog.ListView1->topLevelItem(0)->text(0), QStringLiteral("/q/1.qrl"));
        QCOMPARE(dialog.ListView1->topLevelItem(2)->text(0), QStringLiteral("/q/3.qrl"));
    }

    void recentListReadsAHundred()
    {
        QList<QPair<QString, QVariant>> values;
        // One entry more than the list takes, so that the limit shows.
        for (int n = 1; n <= 101; ++n)
            values.append(
                {QStringLiteral("File%1").arg(n), QStringLiteral("/q/%1.qrl;02/01/2020").arg(n)});
        // Writes the values in one call under the full key path. It has to be the place the dialog
        // reads its recent files from, the same one writeRecent reaches by section name, or the
        // list would come out empty.
        WriteRegistryValues(
            RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Corvaldix Software\\Quorilo\\Player\\RecentFiles"), values);
        OpenFrm dialog;
        QCOMPARE(dialog.ListView1->topLevelItemCount(), 100);
        // Row 99 holds File100, so the entry left out is the last one, File101, and not the first.
        QCOMPARE(dialog.ListView1->topLevelItem(99)->text(0), QStringLiteral("/q/100.qrl"));
    }

    void openingPage_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("hideWelcome");
        QTest::addColumn<int>("page");
        // The four rows fix the precedence: an archive path wins whether or not the welcome page
        // is hidden; without one the dialog opens on the welcome page, or on the file page if that
        // is hidden.
        QTest::newRow("welcome") << false << false << int(OpenFrm::WelcomePage);
        QTest::newRow("welcome hidden") << false << true << int(OpenFrm::FilePage);
        QTest::newRow("archive") << true << false << int(OpenFrm::ArchivePage);
        QTest::newRow("archive, welcome hidden") << true << true << int(OpenFrm::ArchivePage);
    }
    void openingPage()
    {
        QFETCH(bool, archive);
        QFETCH(bool, hideWelcome);
        QFETCH(int, page);
        QTemporaryDir folder;
        if (archive)
            ArchivePath = folder.path();
        OpenFrm dialog;
        // Called after construction but before show, because the page is expected to be right once
        // the dialog appears.
        dialog.setHideWelcomeTab(hideWelcome);
        dialog.show();
        QCOMPARE(dialog.fpTabPro1->currentIndex(), page);
        QCOMPARE(dialog.fpTabPro1->isTabVisible(OpenFrm::ArchivePage), archive);
        QCOMPARE(dialog.fpTabPro1->isTabVisible(OpenFrm::WelcomePage), !hideWelcome);
        // No recent files: the page is there but disabled.
        QVERIFY(dialog.fpTabPro1->isTabVisible(OpenFrm::RecentPage));
        QVERIFY(!dialog.fpTabPro1->isTabEnabled(OpenFrm::RecentPage));
    }

    void okWithoutAChoice_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("stays");
        // The welcome page has nothing to choose, so OK there simply closes the dialog. The other
        // two pages ask for a file and stay open.
        QTest::newRow("welcome closes") << int(OpenFrm::WelcomePage) << false;
        QTest::newRow("no path stays") << int(OpenFrm::FilePage) << true;
        QTest::newRow("no row stays") << int(OpenFrm::RecentPage) << true;
    }
    void okWithoutAChoice()
    {
        QFETCH(int, page);
        QFETCH(bool, stays);
        // Gives the recent page a row that can be left unselected; with no entry at all the page
        // would be disabled.
        writeRecent(1, QStringLiteral("/q/a.qrl;01/01/2020"));
        ScriptedMessages messages;
        OpenFrm dialog;
        dialog.show();
        dialog.fpTabPro1->setCurrentIndex(page);
        // Keeps the test independent of whether the dialog selects a row by itself.
        dialog.ListView1->clearSelection();
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(dialog.isVisible(), stays);
        QCOMPARE(messages->texts(), stays ? QStringList {noFile} : QStringList {});
        QCOMPARE(dialog.FileName(), QString());
    }

    void closeBoxAndEscapeReturnNothing()
    {
        for (bool closeBox : {true, false}) {
            OpenFrm dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // A path is put in first, so that an empty FileName() afterwards shows that leaving
            // the dialog this way discards a choice already made.
            dialog.setPathLabel(1, QStringLiteral("/q/a.qrl"));
            dialog.fpTabPro1->setCurrentIndex(OpenFrm::FilePage);
            if (closeBox)
                dialog.close();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.FileName(), QString());
        }
    }

    void recentRowOpens()
    {
        writeRecent(1, QStringLiteral("/q/First.qrl;01/01/2020"));
        writeRecent(2, QStringLiteral("/q/second.qrl;01/01/2020"));
        OpenFrm dialog;
        dialog.show();
        dialog.fpTabPro1->setCurrentIndex(OpenFrm::RecentPage);
        QTreeWidgetItem *second = dialog.ListView1->topLevelItem(1);
        const QRect place = dialog.ListView1->visualItemRect(second);
        // An item view reports a double-click only on the item that was pressed just before, so a
        // plain click on the same spot comes first. Both go to the viewport because visualItemRect
        // gives viewport coordinates.
        QTest::mouseClick(dialog.ListView1->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(dialog.ListView1->viewport(), Qt::LeftButton, {}, place.center());
        QVERIFY(!dialog.isVisible());
        // The second of two entries is used, so a dialog that returned the first row regardless
        // would fail here.
        QCOMPARE(dialog.FileName(), QStringLiteral("/q/second.qrl"));
    }

    void links()
    {
        ScriptedMessages messages;
        OpenFrm dialog;
        dialog.show();
        QCOMPARE(dialog.csHyperText1->jumpKeys(),
                 (QStringList {QStringLiteral("NEW"), QStringLiteral("OLD")}));
        // Jump is emitted directly, so the test covers the dialog's answer to a link and not the
        // clicking in the text. With no recent files, "OLD" gives a message and leaves the page as
        // it is.
        emit dialog.csHyperText1->Jump(QStringLiteral("OLD"));
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Non è stato caricato nessun file in precedenza.")});
        QCOMPARE(dialog.fpTabPro1->currentIndex(), int(OpenFrm::WelcomePage));
        // A key the dialog doesn't know must leave the page alone.
        emit dialog.csHyperText1->Jump(QStringLiteral("other"));
        QCOMPARE(dialog.fpTabPro1->currentIndex(), int(OpenFrm::WelcomePage));
        emit dialog.csHyperText1->Jump(QStringLiteral("NEW"));
        QCOMPARE(dialog.fpTabPro1->currentIndex(), int(OpenFrm::FilePage));
    }

    // The welcome page shows its whole text from the top at the window's size: its first and
    // its last paragraph, with no need to scroll; and every text of the dialog shows whole.
    void welcomeTextFits()
    {
        OpenFrm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Focus and pending layout work are dealt with first, so that any scrolling they cause
        // shows up in the checks below.
        dialog.csHyperText1->setFocus();
        QCoreApplication::processEvents();
        const QScrollBar *bar = dialog.csHyperText1->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // A value of 0 only says that the text stands at its top. A maximum of 0 says there is
        // nothing further down to scroll to.
        QCOMPARE(bar->maximum(), 0);
        const QRect page = dialog.csHyperText1->parentWidget()->rect();
        // geometry() is in the parent's coordinates, so it is compared with the parent's own
        // rectangle.
        QVERIFY(page.contains(dialog.csHyperText1->geometry()));
        for (int tab = 0; tab < 2; ++tab) {
            dialog.fpTabPro1->setCurrentIndex(tab);
            const QStringList cut = CutOffTexts(&dialog);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        }
    }

    // The two picture buttons of the file page say what they are: their tool tip names them to
    // assistive technology too and shows when Tab brings the keyboard to them, not before.
    void pictureButtonsSayWhatTheyAre()
    {
        OpenFrm dialog;
        // Opens the dialog on the file page, where the two buttons are; a widget on a hidden page
        // can't receive the focus.
        dialog.setHideWelcomeTab(true);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Focus events reach a widget only in the active window, so being exposed would not be
        // enough here.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QString tips[] = {QStringLiteral("Dischetto"), QStringLiteral("Altre posizioni")};
        dialog.Command1->setFocus();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(dialog.Command4[i]->toolTip(), tips[i]);
            QCOMPARE(dialog.Command4[i]->accessibleName(), tips[i]);
            QVERIFY(!QToolTip::isVisible());
            // The reason matters: setFocus without one counts as a move made by the program, not
            // as the Tab key.
            dialog.Command4[i]->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tips[i]);
            // Takes the tip down again before the next round, which begins by checking that none
            // is visible.
            dialog.Command1->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(!QToolTip::isVisible());
        }
    }

    void oldLinkWithRecentFiles()
    {
        writeRecent(1, QStringLiteral("/q/a.qrl;01/01/2020"));
        OpenFrm dialog;
        dialog.show();
        emit dialog.csHyperText1->Jump(QStringLiteral("OLD"));
        QCOMPARE(dialog.fpTabPro1->currentIndex(), int(OpenFrm::RecentPage));
    }

    void helpKeyAndButton()
    {
        RecordedDesktop desktop;
        ScriptedMessages messages;
        OpenFrm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_F1);
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        // Both ask for the help contents: opened, or its missing page reported.
        QCOMPARE(desktop->urls.size() + messages->shown.size(), 2);
        QVERIFY(dialog.isVisible());
    }

    void otherPlacesAndDiskClearEachOther()
    {
        QTemporaryDir disk;
        // The extension is in capitals to check that the picker finds the file anyway and that the
        // path keeps the spelling it has on disk.
        touch(disk.filePath(QStringLiteral("Disk.QRL")));
        Volumes volumes({disk.path()});
        ScriptedDialogs dialogs;
        // Only one answer is queued. The first click on Command4[1] uses it up, and the second
        // finds none and counts as cancelled.
        dialogs->fileAnswers.enqueue({true, {QStringLiteral("/far/away/Chosen.qrl")}, 1});
        OpenFrm dialog;
        dialog.show();
        dialog.fpTabPro1->setCurrentIndex(OpenFrm::FilePage);
        // Label 0 holds the path from the disk, label 1 the path from other places. Filling label
        // 0 first gives the file dialog's choice something to clear.
        dialog.setPathLabel(0, QStringLiteral("/earlier/disk.qrl"));
        QTest::mouseClick(dialog.Command4[1], Qt::LeftButton);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        // Refers into the recorder's list, which the next file dialog extends, so it is used only
        // until the second click.
        const FileDialogRequest &request = dialogs->fileRequests.first();
        QCOMPARE(request.title, QStringLiteral("Apri file..."));
        QCOMPARE(
            request.filters,
            ParseFileFilter(QStringLiteral("Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*")));
        QCOMPARE(request.filterIndex, 1);
        QCOMPARE(request.defaultExtension, QStringLiteral("qrl"));
        QVERIFY(!request.save);
        QCOMPARE(request.owner.data(), &dialog);
        QCOMPARE(request.flags, 6148);
        QCOMPARE(dialog.pathLabel(1), QStringLiteral("/far/away/Chosen.qrl"));
        QCOMPARE(dialog.Label2[1]->toolTip(), dialog.pathLabel(1));
        QCOMPARE(dialog.pathLabel(0), QString());

        // A cancelled file dialog changes nothing.
        QTest::mouseClick(dialog.Command4[1], Qt::LeftButton);
        QCOMPARE(dialog.pathLabel(1), QStringLiteral("/far/away/Chosen.qrl"));

        // The disk picker's choice clears the other path.
        FilesFromDiskFrm picker(&dialog);
        // The picker was given the dialog in its constructor and writes there directly: on OK the
        // selected file goes into label 0 and label 1 is emptied.
        picker.List1->setCurrentRow(0);
        QTest::mouseClick(picker.Command1, Qt::LeftButton);
        QCOMPARE(dialog.pathLabel(0), disk.filePath(QStringLiteral("Disk.QRL")));
        QCOMPARE(dialog.Label2[0]->toolTip(), dialog.pathLabel(0));
        QCOMPARE(dialog.pathLabel(1), QString());

        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        // With label 1 empty, OK returns the path in label 0, so at most one of the two can be the
        // answer.
        QCOMPARE(dialog.FileName(), disk.filePath(QStringLiteral("Disk.QRL")));
    }

    void archivePage()
    {
        QTemporaryDir archive;
        QVERIFY(QDir(archive.path()).mkpath(QStringLiteral("sub")));
        touch(archive.filePath(QStringLiteral("Upper.QRL")));
        touch(archive.filePath(QStringLiteral("lower.qrl")));
        touch(archive.filePath(QStringLiteral("other.txt")));
        touch(archive.filePath(QStringLiteral("sub/inner.qrl")));
        ArchivePath = archive.path();
        OpenFrm dialog;
        dialog.show();
        QCOMPARE(dialog.archiveFolder(), archive.path());
        // The text file is left out, while the folder stays so that it can be entered. The order
        // is the one listedNames sorts into.
        const QStringList top {QStringLiteral("Upper.QRL"), QStringLiteral("lower.qrl"),
                               QStringLiteral("sub")};
        // QFileSystemModel reads folders in the background, so the names arrive some time after
        // the dialog is shown.
        QTRY_COMPARE(listedNames(dialog), top);

        // OK on a folder stays; a double-click enters it.
        const QModelIndex sub = archiveItem(dialog, QStringLiteral("sub"));
        dialog.FileView1->setCurrentIndex(sub);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        emit dialog.FileView1->doubleClicked(sub);
        // The folder changes at once and can be compared directly; only the listing under it needs
        // waiting for.
        QCOMPARE(dialog.archiveFolder(), archive.filePath(QStringLiteral("sub")));
        QTRY_COMPARE(listedNames(dialog), QStringList {QStringLiteral("inner.qrl")});

        // Leaving the page and coming back shows the archive again.
        dialog.fpTabPro1->setCurrentIndex(OpenFrm::WelcomePage);
        dialog.fpTabPro1->setCurrentIndex(OpenFrm::ArchivePage);
        QCOMPARE(dialog.archiveFolder(), archive.path());

        // So does a double-click on the title band.
        emit dialog.FileView1->doubleClicked(archiveItem(dialog, QStringLiteral("sub")));
        QCOMPARE(dialog.archiveFolder(), archive.filePath(QStringLiteral("sub")));
        QTest::mouseDClick(dialog.Picture2, Qt::LeftButton);
        QCOMPARE(dialog.archiveFolder(), archive.path());
        QTRY_COMPARE(listedNames(dialog), top);

        // A double-click on a file opens it.
        emit dialog.FileView1->doubleClicked(archiveItem(dialog, QStringLiteral("Upper.QRL")));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.FileName(), archive.filePath(QStringLiteral("Upper.QRL")));
    }

    // Unlike the file and recent pages, the archive page lets OK close the dialog with nothing
    // selected. The caller then gets an empty name.
    void archivePageWithNothingSelectedCloses()
    {
        QTemporaryDir archive;
        touch(archive.filePath(QStringLiteral("a.qrl")));
        ArchivePath = archive.path();
        OpenFrm dialog;
        dialog.show();
        dialog.FileView1->clearSelection();
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.FileName(), QString());
    }

    void missingArchiveFolderIsEmpty()
    {
        ArchivePath = QStringLiteral("/no/such/archive/folder");
        OpenFrm dialog;
        dialog.show();
        // The path alone decides that the archive page is used; whether the folder exists makes no
        // difference to that.
        QCOMPARE(dialog.fpTabPro1->currentIndex(), int(OpenFrm::ArchivePage));
        // An invalid root index would mean the model's top level, so a missing folder must not end
        // up showing the rest of the file system.
        QCOMPARE(dialog.FileView1->model()->rowCount(dialog.FileView1->rootIndex()), 0);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(dialog.FileName(), QString());
    }

    void diskPickerSecondVolume()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        touch(b.filePath(QStringLiteral("X.QRL")));
        touch(b.filePath(QStringLiteral("y.qrl")));
        touch(b.filePath(QStringLiteral("z.txt")));
        touch(a.filePath(QStringLiteral("notes.txt")));
        // The first volume holds only a text file, so the picker has to go on to the second. The
        // letter follows the position in this list: first A, second B.
        Volumes volumes({a.path(), b.path()});
        OpenFrm dialog;
        FilesFromDiskFrm picker(&dialog);
        QCOMPARE(picker.fpTabPro1->tabText(0), QStringLiteral("Disco B:"));
        QStringList shown;
        for (int row = 0; row < picker.List1->count(); ++row)
            shown << picker.List1->item(row)->text();
        // The file system's order, not sorted; only the names' case is compared here.
        QCOMPARE(shown.size(), 2);
        // The list shows names in small letters, so the file stored as X.QRL appears as "x.qrl".
        QVERIFY(shown.contains(QStringLiteral("x.qrl")));
        QVERIFY(shown.contains(QStringLiteral("y.qrl")));
        QStringList order;
        // QuestionnaireFilesIn gives the real names in the order the folder yields them. Lowering
        // them here should reproduce the picker's rows one for one.
        for (const QString &name : QuestionnaireFilesIn(b.path()))
            order << name.toLower();
        QCOMPARE(shown, order);
        // The row is looked up because the file system's order decides whether x or y comes first.
        const int x = shown.indexOf(QStringLiteral("x.qrl"));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTest::mouseClick(picker.List1->viewport(), Qt::LeftButton, {},
                          picker.List1->visualItemRect(picker.List1->item(x)).center());
        QTest::mouseDClick(picker.List1->viewport(), Qt::LeftButton, {},
                           picker.List1->visualItemRect(picker.List1->item(x)).center());
        QVERIFY(!picker.isVisible());
        // The real name: a lower-cased one would be another file here.
        QCOMPARE(dialog.pathLabel(0), b.filePath(QStringLiteral("X.QRL")));
        QVERIFY(QFileInfo::exists(dialog.pathLabel(0)));
    }

    void diskPickerFindsNothing()
    {
        QTemporaryDir a;
        // One volume is empty and the other doesn't exist. The picker must cope with both and fall
        // back to the label of the first.
        Volumes volumes({a.path(), QStringLiteral("/no/such/volume")});
        ScriptedMessages messages;
        OpenFrm dialog;
        dialog.setPathLabel(1, QStringLiteral("/kept.qrl"));
        FilesFromDiskFrm picker(&dialog);
        picker.show();
        QCOMPARE(picker.fpTabPro1->tabText(0), QStringLiteral("Disco A:"));
        QCOMPARE(picker.List1->count(), 1);
        QCOMPARE(picker.List1->item(0)->text(), QStringLiteral("(Nessun file trovato)"));
        // The only row is a notice and not a file, so neither the list nor the OK button may be
        // usable.
        QVERIFY(!picker.List1->isEnabled());
        QVERIFY(!picker.Command1->isEnabled());
        // Emitting the signal gets past the disabled list, so the picker's own handler must ignore
        // the notice row. Otherwise its text could end up as a path.
        emit picker.List1->itemDoubleClicked(picker.List1->item(0));
        QVERIFY(picker.isVisible());
        QVERIFY(messages->texts().isEmpty());
        QCOMPARE(dialog.pathLabel(1), QStringLiteral("/kept.qrl"));
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
    }

    void diskPickerWithoutSelection()
    {
        QTemporaryDir a;
        touch(a.filePath(QStringLiteral("one.qrl")));
        Volumes volumes({a.path()});
        ScriptedMessages messages;
        OpenFrm dialog;
        FilesFromDiskFrm picker(&dialog);
        picker.show();
        QCOMPARE(picker.fpTabPro1->tabText(0), QStringLiteral("Disco A:"));
        picker.List1->clearSelection();
        // clearSelection leaves the current item as it was, so that is removed too; the picker
        // then has no row by either measure.
        picker.List1->setCurrentItem(nullptr);
        QTest::mouseClick(picker.Command1, Qt::LeftButton);
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Per continuare seleziona un file da aprire.")});
        QVERIFY(picker.isVisible());
        QCOMPARE(dialog.pathLabel(0), QString());
    }

    void removableMountPoints_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("removable");
        QTest::newRow("udisks") << "/run/media/anna/STICK" << true;
        QTest::newRow("media user") << "/media/anna/CD" << true;
        QTest::newRow("media") << "/media/usb0" << true;
        // A volume has to lie below /media. The folder itself doesn't count, with or without a
        // final slash, and "/mediafiles/x" only shares its first letters.
        QTest::newRow("media itself") << "/media" << false;
        QTest::newRow("media slash") << "/media/" << false;
        QTest::newRow("root") << "/" << false;
        QTest::newRow("home") << "/home" << false;
        QTest::newRow("look-alike") << "/mediafiles/x" << false;
    }
    void removableMountPoints()
    {
        QFETCH(QString, root);
        QFETCH(bool, removable);
        QCOMPARE(IsRemovableMountPoint(root), removable);
    }

    void systemVolumesAreFilteredInMountOrder()
    {
        QStringList expected;
        // The expected list is built on the machine that runs the test, in the system's mount
        // order. With no removable volume mounted both lists are empty, and the comparison still
        // holds.
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            if (volume.isValid() && volume.isReady() && IsRemovableMountPoint(volume.rootPath()))
                expected << volume.rootPath();
        }
        const QStringList roots = SystemRemovableVolumes();
        QCOMPARE(roots, expected);
        for (const QString &root : roots)
            QVERIFY2(!root.startsWith(QLatin1String("/home")) && root != QLatin1String("/"),
                     qPrintable(root));
        // With no provider installed, the picker asks the system.
        QCOMPARE(RemovableVolumes(), roots);
    }

    void openCommandWindowReturnsTheChoice()
    {
        writeRecent(1, QStringLiteral("/q/Recent.qrl;01/01/2020"));
        QWidget main;
        ProgramCommandWindows windows(&main);
        QString seenPage;
        // chooseQuestionnaireFile doesn't return until its modal dialog closes. The steps are
        // therefore queued beforehand and run inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<OpenFrm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seenPage = dialog->fpTabPro1->tabText(dialog->fpTabPro1->currentIndex());
            dialog->fpTabPro1->setCurrentIndex(OpenFrm::RecentPage);
            // The row is selected first, since Return in the list opens the selected entry and
            // ends the dialog.
            dialog->ListView1->topLevelItem(0)->setSelected(true);
            QTest::keyClick(dialog->ListView1, Qt::Key_Return);
        });
        QCOMPARE(windows.chooseQuestionnaireFile(true), QStringLiteral("/q/Recent.qrl"));
        // Noted before the lambda changes the page, so it tells where the dialog opened. tabText
        // keeps the ampersand that marks the shortcut letter.
        QCOMPARE(seenPage, QStringLiteral("Apri &file"));

        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        // Closing the dialog gives an empty name, although the run before it returned a file.
        QCOMPARE(windows.chooseQuestionnaireFile(false), QString());
    }
};

QTEST_MAIN(tst_OpenDialog)
#include "tst_opendialog.moc"
