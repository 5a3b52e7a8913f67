/*
 * Runs the environment options dialog and checks what it leaves in the program's global settings,
 * the registry file and the toolbar of an open main window. init() puts the globals and the file
 * back to a fixed start, because the dialog fills its controls from the globals and they outlive a
 * test. A typical test builds an EnvOptionsFrm, changes its public controls, clicks Command1 to
 * accept or Command2 to cancel, and compares. The rules for the quick print flags are also tested
 * alone, by calling ApplyQuickPrint without a dialog.
 */
#include <QtTest>

#include "Platform/CommandBar.h"
#include "Platform/Registry.h"
#include "core/Environment.h"
#include "core/PlayerSettings.h"
#include "core/Questionnaire.h"
#include "shell/EnvOptionsFrm.h"
#include "shell/EnvironmentOptions.h"
#include "shell/OpenFrm.h"
#include "shell/QuoriloFrm.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A file that cannot be opened reads as empty, as it does after init() has removed it. A test that
// compares two readings must therefore check first that there is content.
QByteArray settingsFile()
{
    QFile file(RegistryFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fallback "<missing>" is a text no test here saves, so it cannot be mistaken for a stored
// value.
QString stored(const QString &name)
{
    return GetRegistrySetting(QStringLiteral("Environment"), name, QStringLiteral("<missing>"));
}

// `flags` must hold at least twelve entries, one for each text style set here; the other fields
// keep their defaults.
PrintSettings stylesWithFlags(const QList<qint16> &flags)
{
    PrintSettings settings;
    for (int i = 0; i < 12; ++i)
        settings.TextStyles[size_t(i)].PlainText = flags.at(i);
    return settings;
}

// Walks the whole array instead of counting to twelve, so a comparison with the lists below would
// also fail if the number of styles changed.
QList<qint16> flagsOf(const PrintSettings &settings)
{
    QList<qint16> flags;
    for (const TextStyle &style : settings.TextStyles)
        flags << style.PlainText;
    return flags;
}

// Ones and zeros mixed, so that flags put back from a copy differ from flags simply set or cleared
// all together.
const QList<qint16> ownFlags {0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
const QList<qint16> allOn(12, 1);
// The same single entry init() gives SavedPlainTextFlags: the state before any copy was taken.
const QList<qint16> noCopy {0};

CommandTool *mainTool(QuoriloFrm &window, const QString &name)
{
    return window.ActiveBar21().band(QStringLiteral("barMain"))->tool(name);
}

} // namespace

class tst_EnvOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void init()
    {
        QFile::remove(RegistryFilePath());
        HideBackground = false;
        HideLogo = false;
        ShowWelcomeWindow = true;
        ArchivePath.clear();
        QuickPrint = 0;
        SavedPlainTextFlags = {0};
        AppQuestionnaire().clear();
    }

    void quickPrintTransitions_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<QList<qint16>>("flags");
        QTest::addColumn<QList<qint16>>("saved");
        QTest::addColumn<QList<qint16>>("flagsAfter");
        QTest::addColumn<QList<qint16>>("savedAfter");
        QTest::newRow("switched on") << true << false << ownFlags << noCopy << allOn << ownFlags;
        // The flags are all 1 by now. Copying them again would overwrite ownFlags in the saved
        // list, and switching off could no longer bring them back.
        QTest::newRow("kept on") << true << true << allOn << ownFlags << allOn << ownFlags;
        QTest::newRow("switched off") << false << true << allOn << ownFlags << ownFlags << ownFlags;
        // Nothing was switched, so the flags stay as they are; the one-entry list must not be laid
        // over twelve flags.
        QTest::newRow("off, no copy") << false << false << ownFlags << noCopy << ownFlags << noCopy;
    }
    void quickPrintTransitions()
    {
        QFETCH(bool, on);
        QFETCH(bool, wasOn);
        QFETCH(QList<qint16>, flags);
        QFETCH(QList<qint16>, saved);
        QFETCH(QList<qint16>, flagsAfter);
        QFETCH(QList<qint16>, savedAfter);
        PrintSettings settings = stylesWithFlags(flags);
        // Changes both `settings` and `saved` in place, so both are compared afterwards.
        ApplyQuickPrint(on, wasOn, settings, saved);
        QCOMPARE(flagsOf(settings), flagsAfter);
        QCOMPARE(saved, savedAfter);
    }

    // init() removed the file, so the values read back can only come from this click, although no
    // control was touched. HideLogo is set to true to have one value that differs from the start,
    // and the path has a space and a final slash that must survive.
    void okUnchangedRewritesAllFour()
    {
        ArchivePath = QStringLiteral("/srv/Archivio Questionari/");
        HideLogo = true;
        EnvOptionsFrm dialog;
        QCOMPARE(dialog.Text1->text(), ArchivePath);
        // The boxes go by index: 0 is HideBackground, 1 HideLogo, 2 ShowWelcomeWindow and 3, used
        // in the next test, QuickPrint.
        QVERIFY(dialog.Check1[1]->isChecked());
        QVERIFY(dialog.Check1[2]->isChecked());
        QVERIFY(!dialog.Check1[0]->isChecked());
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(stored(QStringLiteral("HideBackground")), QStringLiteral("0"));
        QCOMPARE(stored(QStringLiteral("HideLogo")), QStringLiteral("1"));
        QCOMPARE(stored(QStringLiteral("ShowWelcomeWindow")), QStringLiteral("1"));
        QCOMPARE(stored(QStringLiteral("ArchivePath")),
                 QStringLiteral("/srv/Archivio Questionari/"));
        // Quick printing lives in memory only.
        QVERIFY(!settingsFile().contains("QuickPrint"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Three dialogs in turn switch quick printing on, accept it unchanged and switch it off. Each
    // has its own block, so the next one is built anew and must take its boxes from the globals.
    void quickPrintThroughTheDialog()
    {
        AppQuestionnaire().data().PrintSettings = stylesWithFlags(ownFlags);
        {
            EnvOptionsFrm dialog;
            dialog.Check1[3]->setChecked(true);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        QCOMPARE(QuickPrint, qint16(1));
        QCOMPARE(flagsOf(AppQuestionnaire().data().PrintSettings), allOn);
        QCOMPARE(SavedPlainTextFlags, ownFlags);
        {
            EnvOptionsFrm dialog;
            QVERIFY(dialog.Check1[3]->isChecked());
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        // Accepting with the box still ticked must not take a second copy, which would hold only
        // ones; the last dialog needs ownFlags here.
        QCOMPARE(SavedPlainTextFlags, ownFlags);
        {
            EnvOptionsFrm dialog;
            dialog.Check1[3]->setChecked(false);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        QCOMPARE(QuickPrint, qint16(0));
        QCOMPARE(flagsOf(AppQuestionnaire().data().PrintSettings), ownFlags);
    }

    void folderPicker()
    {
        ScriptedDialogs dialogs;
        // Only one answer is queued: the first click uses it up, and the second click finds none,
        // which counts as a cancelled picker.
        dialogs->folderAnswers.enqueue(QStringLiteral("/chosen/folder"));
        EnvOptionsFrm dialog;
        dialog.Text1->setText(QStringLiteral("/typed"));
        QTest::mouseClick(dialog.Command4, Qt::LeftButton);
        QCOMPARE(dialogs->folderRequests.size(), 1);
        QCOMPARE(dialogs->folderRequests.at(0).first,
                 QStringLiteral("\rSeleziona la cartella contenente l'archivio di questionari:"));
        // The picker starts from the text in the box. ArchivePath is empty here, so "/typed" can
        // have no other source.
        QCOMPARE(dialogs->folderRequests.at(0).second, QStringLiteral("/typed"));
        QCOMPARE(dialog.Text1->text(), QStringLiteral("/chosen/folder"));
        // A cancelled picker leaves the path.
        QTest::mouseClick(dialog.Command4, Qt::LeftButton);
        QCOMPARE(dialog.Text1->text(), QStringLiteral("/chosen/folder"));
    }

    // The window stays open and is not loaded again, so the bar must change as each dialog is
    // accepted. The second dialog shows that the picture and the tools also come back.
    void toolbarFollowsAtOnce()
    {
        // No open dialog at the start of these windows.
        ShowWelcomeWindow = false;
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        QVERIFY(mainTool(window, QStringLiteral("mnuAnimation"))->isVisible());
        QVERIFY(!window.ActiveBar21().picture().isNull());
        {
            EnvOptionsFrm dialog(&window);
            dialog.Check1[0]->setChecked(true);
            dialog.Check1[1]->setChecked(true);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        QVERIFY(!mainTool(window, QStringLiteral("mnuAnimation"))->isVisible());
        QVERIFY(!mainTool(window, QStringLiteral("mnuSeparatorAnimation"))->isVisible());
        QVERIFY(window.ActiveBar21().picture().isNull());
        {
            EnvOptionsFrm dialog(&window);
            dialog.Check1[0]->setChecked(false);
            dialog.Check1[1]->setChecked(false);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        QVERIFY(mainTool(window, QStringLiteral("mnuAnimation"))->isVisible());
        QVERIFY(mainTool(window, QStringLiteral("mnuSeparatorAnimation"))->isVisible());
        QVERIFY(!window.ActiveBar21().picture().isNull());
    }

    void cancelChangesNothing()
    {
        // No open dialog at the start of these windows.
        ShowWelcomeWindow = false;
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        {
            // Accepting once writes the file, so that the comparison below has real content to
            // hold against.
            EnvOptionsFrm dialog(&window);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        const QByteArray before = settingsFile();
        QVERIFY(!before.isEmpty());
        // One round leaves by Command2, the other by closing the window; both must discard the
        // edits.
        for (bool closeBox : {false, true}) {
            EnvOptionsFrm dialog(&window);
            dialog.show();
            // Each box is flipped from whatever it shows, so that an edit saved by mistake would
            // alter its setting.
            for (QCheckBox *box : dialog.Check1)
                box->setChecked(!box->isChecked());
            dialog.Text1->setText(QStringLiteral("/elsewhere"));
            if (closeBox)
                dialog.close();
            else
                QTest::mouseClick(dialog.Command2, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(settingsFile(), before);
        QVERIFY(!HideBackground && !HideLogo && !ShowWelcomeWindow && QuickPrint == 0);
        QCOMPARE(ArchivePath, QString());
        QVERIFY(mainTool(window, QStringLiteral("mnuAnimation"))->isVisible());
        QVERIFY(!window.ActiveBar21().picture().isNull());
    }

    // The two OpenFrm are never shown: the visibility of the archive page is already settled from
    // ArchivePath when the form is built.
    void emptyPathHidesTheNextArchivePage()
    {
        QTemporaryDir archive;
        ArchivePath = archive.path();
        {
            OpenFrm open;
            QVERIFY(open.fpTabPro1->isTabVisible(OpenFrm::ArchivePage));
        }
        {
            EnvOptionsFrm dialog;
            dialog.show();
            // Qt's dialogs pass Return on only to a default button that is visible, so the dialog
            // has to be on screen before the key is sent.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.fpTabPro1->setCurrentIndex(1);
            dialog.Text1->clear();
            QTest::keyClick(dialog.Text1, Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(stored(QStringLiteral("ArchivePath")), QStringLiteral("<missing>"));
        OpenFrm open;
        QVERIFY(!open.fpTabPro1->isTabVisible(OpenFrm::ArchivePage));
    }
};

// QTEST_MAIN creates the application object that the widgets need before any dialog is built.
QTEST_MAIN(tst_EnvOptions)
#include "tst_envoptions.moc"
