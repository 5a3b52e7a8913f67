/*
 * Drives the questionnaire options dialog through its controls and checks what reaches the options
 * record. The usual path is: init() makes a document with known options, a test changes the fields
 * it is about, builds the dialog on the document, acts on the controls, clicks Command1 and reads
 * the record again. The fields must be set before the dialog is built, because the controls are
 * filled from them then. One test goes through the main window's command and the application-wide
 * questionnaire instead, and the last one calls the mapping functions without a dialog.
 */
#include "shell/Commands.h"
#include "shell/ExecuteCommand.h"
#include "shell/QuestionnaireOptionsFrm.h"
#include "shell/QuestionnaireOptionsRules.h"
#include "shell/QuoriloFrm.h"

#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include "support/QuestionnaireFixtures.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Options as a questionnaire file may hold them: every value a plain one.
QuestionnaireOptions storedOptions()
{
    // In the three restrictions -1 selects list entry 0; in the flags -1 is set and 0 is clear.
    // Tests lean on these values as their baseline: restrictionsLoadAndStore() expects the
    // restrictions it leaves alone to be -1 still after OK, and
    // checkingModeCouplesTheNavigationBox() expects Option1[1] to be the checked mode at first.
    QuestionnaireOptions o;
    o.QuestionsToPresent = -1;
    o.MaxErrors = -1;
    o.MaxHints = -1;
    o.CheckingMode = CheckAtTheEnd;
    o.RandomOrder = 0;
    o.ShowNavigationButtons = -1;
    o.ProgressInStatusBar = 0;
    o.OptionsAllowed = -1;
    o.Passwords = {QStringLiteral("uscita"), QString(), QString()};
    return o;
}

// The rectangle is in viewport coordinates, as visualItemRect() gives them, so clicks must be sent
// to list->viewport(). It is a square as wide as the row is high: a row at left 0 and 18 pixels
// high gives a centre at x 8.
QRect itemCheckRect(QListWidget *list, int row)
{
    // The check box sits at the left of the item's row.
    const QRect item = list->visualItemRect(list->item(row));
    return QRect(item.left(), item.top(), item.height(), item.height());
}

// Clicks a radio button or check box on its indicator: the button takes clicks only there and
// on its caption, which may end well before the control's right edge.
void clickButton(QWidget *button)
{
    // Without a position mouseClick() aims at the middle of the widget, which can lie past the
    // caption; 6 pixels from the left edge at half height falls on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace

// Qt Test calls init() and cleanup() around every data row as well as every plain test, so no row
// sees options left by the one before.
class tst_QuestionnaireOptions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Valid from init() to cleanup(). The dialogs built on it are locals of the test functions and
    // are therefore gone before it is deleted.
    QuestionnaireDocument *m_document = nullptr;

    // A reference into the document, not a copy: what a dialog stores shows through it at once. It
    // may be used only while m_document exists.
    QuestionnaireOptions &options() { return m_document->data().QuestionnaireOptions; }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        // If this fails, Qt Test runs none of the test functions.
        QVERIFY(EnsureTempFolder());
    }

    void init()
    {
        m_document = new QuestionnaireDocument;
        options() = storedOptions();
    }

    void cleanup()
    {
        delete m_document;
        // These objects belong to the whole application and outlive a test. cleanup() also runs
        // after a failed test, so a questionnaire opened by optionsCommandOnTheOpenQuestionnaire()
        // does not stay open for the next one.
        AppQuestionnaire().clear();
        AppRunState() = RunState();
        AppReportOutputs() = ReportOutputList();
        AppEngineServices() = EngineServices();
    }

    // Each restriction's stored value shows its list entry (and count), and OK stores the value
    // the entry stands for.
    void restrictionsLoadAndStore_data()
    {
        // "kind" is the index shared by Combo1, silgEdit1 and the list of fields in the test: 0
        // questions, 1 errors, 2 hints.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("afterOk");
        const char *names[] = {"questions", "errors", "hints"};
        for (int k = 0; k < 3; ++k) {
            auto row = [&](const char *what, int stored, int entry, int afterOk) {
                QTest::addRow("%s %s", names[k], what) << k << stored << entry << afterOk;
            };
            // Negative values are choices and values from 0 up are counts. So 0 is a count like 7
            // and shows entry 1, not the entry for all.
            row("all (-1)", -1, 0, -1);
            row("7", 7, 1, 7);
            row("0", 0, 1, 0);
            row("asked (-2)", -2, 2, -2);
            // Only the questions list has an entry 3. For errors and hints a stored -3 is unknown
            // and is treated like -9: entry 0 is shown, and OK then replaces the stored value with
            // -1.
            if (k == 0)
                row("selection (-3)", -3, 3, -3);
            else
                row("no entry (-3)", -3, 0, -1);
            row("no entry (-9)", -9, 0, -1);
            row("largest", 32767, 1, 32767);
        }
    }
    void restrictionsLoadAndStore()
    {
        QFETCH(int, kind);
        QFETCH(int, stored);
        QFETCH(int, entry);
        QFETCH(int, afterOk);
        // The order must match "kind". The pointers lead into the document's own record, so after
        // OK they show what the dialog wrote there.
        qint16 *fields[]
            = {&options().QuestionsToPresent, &options().MaxErrors, &options().MaxHints};
        *fields[kind] = qint16(stored);
        QuestionnaireOptionsFrm dialog(*m_document);
        QCOMPARE(dialog.Combo1[size_t(kind)]->currentIndex(), entry);
        // This dialog is never shown, so isVisible() would be false for every field; isHidden()
        // tells whether the field itself was hidden.
        QCOMPARE(dialog.silgEdit1[size_t(kind)]->isHidden(), entry != 1);
        if (entry == 1)
            QCOMPARE(dialog.silgEdit1[size_t(kind)]->value(), stored);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(int(*fields[kind]), afterOk);
        // The two other restrictions keep the -1 of storedOptions(), which shows that the value
        // did not go to a neighbouring field.
        for (int other = 0; other < 3; ++other)
            if (other != kind)
                QCOMPARE(int(*fields[other]), -1);
    }

    // Entry 1 shows the count and gives it the focus; typed digits are stored, letters refused,
    // a number beyond the range held to it; any other entry stores its own value whatever the
    // field holds.
    void typedCounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("7") << "7" << 7;
        // The field is emptied before typing, so when both letters are refused nothing is left and
        // 0 is stored. In the next row only the x is dropped, and 1 and 2 make 12.
        QTest::newRow("letters") << "ab" << 0;
        QTest::newRow("digits and letters") << "1x2" << 12;
        // 32767 is the largest value of the qint16 the options use.
        QTest::newRow("beyond the range") << "99999" << 32767;
    }
    void typedCounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The restrictions are on the second page; a control on a page that is not in view is not
        // visible and cannot take the focus.
        dialog.fpTabPro1->setCurrentIndex(1);
        QComboBox *list = dialog.Combo1[1];
        QSpinBox *count = dialog.silgEdit1[1];
        list->setFocus();
        // The stored -1 shows entry 0, so one step down reaches entry 1, the one with a count.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(count->isVisible());
        // The focus can arrive through the event loop, so it is waited for.
        QTRY_VERIFY(count->hasFocus());
        count->selectAll();
        QTest::keyClick(count, Qt::Key_Delete);
        QTest::keyClicks(count, typed);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(int(options().MaxErrors), stored);

        // Another entry hides the count and stores its value.
        QuestionnaireOptionsFrm again(*m_document);
        // A new dialog reads what the first one stored. Its count still holds, say, 12 when entry
        // 2 is chosen, yet OK stores -2: the entry decides, not the hidden field.
        QCOMPARE(again.silgEdit1[1]->value(), stored);
        again.Combo1[1]->setCurrentIndex(2);
        QVERIFY(again.silgEdit1[1]->isHidden());
        QTest::mouseClick(again.Command1, Qt::LeftButton);
        QCOMPARE(int(options().MaxErrors), -2);
    }

    void arrowsStepTheCount()
    {
        // Entry 1 is chosen by the stored 4, which makes the count visible from the start; two
        // steps up give 6.
        options().MaxHints = 4;
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.fpTabPro1->setCurrentIndex(1);
        dialog.silgEdit1[2]->setFocus();
        QTest::keyClick(dialog.silgEdit1[2], Qt::Key_Up);
        QTest::keyClick(dialog.silgEdit1[2], Qt::Key_Up);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(int(options().MaxHints), 6);
    }

    // Checking each answer at once unchecks and disables the navigation box; another mode enables
    // it again, unchecked.
    void checkingModeCouplesTheNavigationBox()
    {
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.Option1[1]->isChecked());
        QVERIFY(dialog.Check1->isChecked() && dialog.Check1->isEnabled());
        // The modes go 1, 0, 2, 0. Mode 0 clears the box, and mode 2 only enables it without
        // bringing back the tick it had at first.
        clickButton(dialog.Option1[0]);
        QVERIFY(!dialog.Check1->isChecked());
        QVERIFY(!dialog.Check1->isEnabled());
        clickButton(dialog.Option1[2]);
        QVERIFY(!dialog.Check1->isChecked());
        QVERIFY(dialog.Check1->isEnabled());
        // The last change leads back to mode 0, so OK must store 0 for the navigation buttons
        // although the record held -1 when the dialog was built.
        clickButton(dialog.Option1[0]);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(int(options().CheckingMode), 0);
        QCOMPARE(int(options().ShowNavigationButtons), 0);
    }

    // A file may hold mode 0 together with the navigation flag, a pair that clicking the modes
    // does not produce. Loading it disables the box but keeps its tick; only a change of mode
    // clears it. So OK without a change writes the same options back.
    void storedModeZeroWithNavigation()
    {
        options().CheckingMode = CheckEachAnswer;
        options().ShowNavigationButtons = -1;
        const QuestionnaireOptions before = options();
        QuestionnaireOptionsFrm dialog(*m_document);
        QVERIFY(dialog.Option1[0]->isChecked());
        QVERIFY(dialog.Check1->isChecked());
        QVERIFY(!dialog.Check1->isEnabled());
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(options(), before);
    }

    // Order, progress items and their place: what the file holds is shown, clicks change it and
    // OK stores it, announcing the change once.
    void generalPageRoundTrip()
    {
        options().RandomOrder = 1;
        // The position in the array is the row in List1: -1 shows a checked row, 0 an unchecked
        // one.
        options().ProgressItems = {-1, 0, -1, 0, 0, -1, 0, -1};
        options().ProgressInStatusBar = 1;
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.Option2[1]->isChecked());
        QCOMPARE(dialog.Combo2->currentIndex(), 1);
        QCOMPARE(dialog.Combo2->itemText(0), QStringLiteral(" Visualizza in finestra"));
        QCOMPARE(dialog.List1->count(), 8);
        QCOMPARE(dialog.List1->item(7)->text(), QStringLiteral("Errori rimasti"));
        // No row is selected at first, although three of the rows are looked up by position
        // further down.
        QCOMPARE(dialog.List1->currentRow(), -1);
        QList<bool> shown;
        for (int i = 0; i < 8; ++i)
            shown << (dialog.List1->item(i)->checkState() == Qt::Checked);
        QCOMPARE(shown, (QList<bool> {true, false, true, false, false, true, false, true}));

        clickButton(dialog.Option2[0]);
        // Each click flips one row: 0 goes from -1 to 0, 1 and 6 go from 0 to -1. The other five
        // rows must come back as they were loaded, which gives the array compared at the end.
        for (int row : {0, 1, 6})
            QTest::mouseClick(dialog.List1->viewport(), Qt::LeftButton, {},
                              itemCheckRect(dialog.List1, row).center());
        dialog.Combo2->setCurrentIndex(0);
        // Made just before OK, the spy counts what OK itself announces.
        QSignalSpy changed(m_document, &QuestionnaireDocument::changed);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(int(options().RandomOrder), 0);
        QCOMPARE(int(options().ProgressInStatusBar), 0);
        const std::array<qint16, 8> items {0, -1, -1, 0, 0, -1, -1, -1};
        QCOMPARE(options().ProgressItems, items);
    }

    // Where the progress shows: any flag that is set (the sample writes -1) is the status band,
    // and OK without a change keeps the stored value.
    void progressPlace_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("entry");
        QTest::newRow("window") << 0 << 0;
        QTest::newRow("status band") << 1 << 1;
        QTest::newRow("status band as a flag") << -1 << 1;
        // 5 must come back as 5: the dialog shows it as the status band but does not turn it into
        // -1 or 1 on storing.
        QTest::newRow("any other flag") << 5 << 1;
    }
    void progressPlace()
    {
        QFETCH(int, stored);
        QFETCH(int, entry);
        options().ProgressInStatusBar = qint16(stored);
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.Combo2->currentIndex(), entry);
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(int(options().ProgressInStatusBar), stored);
    }

    // Every text of both pages shows whole, whichever entry the restrictions show.
    void everyTextShowsWhole()
    {
        // Values from 0 up select entry 1 in all three lists. With the -1 of storedOptions() the
        // count fields would be hidden and their place could not be checked.
        options().QuestionsToPresent = 10;
        options().MaxErrors = 3;
        options().MaxHints = 2;
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int page = 0; page < 2; ++page) {
            // Each page is brought into view before its texts are measured.
            dialog.fpTabPro1->setCurrentIndex(page);
            const QStringList cut = CutOffTexts(&dialog);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        }
        // The count fields stand beside their lists, inside the page.
        for (int k = 0; k < 3; ++k) {
            QVERIFY(dialog.silgEdit1[k]->isVisible());
            QVERIFY(dialog.silgEdit1[k]->geometry().left() > dialog.Combo1[k]->geometry().right());
            // The loop above leaves the second page current, so this is the page of the
            // restrictions. mapTo() gives the position in that page whatever widgets lie between,
            // where geometry() would count from the direct parent.
            const QWidget *page = dialog.fpTabPro1->currentWidget();
            const QSpinBox *count = dialog.silgEdit1[k];
            QVERIFY(page->rect().contains(QRect(count->mapTo(page, QPoint()), count->size())));
        }
    }

    // Cancel, Esc and the close box write nothing after any change.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Annulla") << "click";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, way);
        // With 3 stored, entry 1 is chosen for the errors, so the 9 set further down is a change
        // OK would have stored.
        options().MaxErrors = 3;
        // A full copy taken before the dialog exists; comparing it at the end covers every field
        // the comparison of the options takes in.
        const QuestionnaireOptions before = options();
        QSignalSpy changed(m_document, &QuestionnaireDocument::changed);
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Both pages are changed, with radio buttons, list rows, combo boxes and a count, so that
        // a control writing straight to the document would be noticed.
        clickButton(dialog.Option1[0]);
        clickButton(dialog.Option2[1]);
        dialog.List1->item(3)->setCheckState(Qt::Checked);
        dialog.Combo2->setCurrentIndex(1);
        dialog.Combo1[0]->setCurrentIndex(3);
        dialog.silgEdit1[1]->setValue(9);
        dialog.Combo1[2]->setCurrentIndex(2);
        if (way == u"click")
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        else if (way == u"escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(options(), before);
        QCOMPARE(changed.size(), 0);
    }

    // F1 and "&?" open the topic of the page in view.
    void helpTopicPerPage()
    {
        QVERIFY(QFileInfo::exists(HelpFilePath()));
        // The addresses the dialog asks to open are gathered in desktop->urls, in the order of the
        // requests.
        RecordedDesktop desktop;
        QuestionnaireOptionsFrm dialog(*m_document);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_F1);
        dialog.fpTabPro1->setCurrentIndex(1);
        QTest::keyClick(&dialog, Qt::Key_F1);
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        dialog.fpTabPro1->setCurrentIndex(0);
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        // The four requests in turn: F1 on page 0, F1 on page 1, the button on page 1, the button
        // on page 0. Page 0 has topic 1084 and page 1 topic 1085, so both ways must follow the
        // page.
        QCOMPARE(desktop->urls,
                 (QList<QUrl> {HelpTopicUrl(1084), HelpTopicUrl(1085), HelpTopicUrl(1085),
                               HelpTopicUrl(1084)}));
        // The topic number travels in the part of the address after the #.
        QCOMPARE(desktop->urls.at(1).fragment(), QStringLiteral("topic-1085"));
    }

    // The options command of the main window opens the dialog on the open questionnaire; what
    // OK stores holds until the questionnaire is opened again.
    void optionsCommandOnTheOpenQuestionnaire()
    {
        // Both are declared before the window and are therefore destroyed after it, so they are
        // still there while it closes.
        ScriptedMessages messages;
        ScriptedProtection pages;
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QuestionnaireBuilder b = plainQuestionnaire(2, QStringLiteral("Opzioni"));
        b.questionnaire.QuestionnaireOptions.AutoBegin = 0;
        const QString path = m_dir.filePath(QStringLiteral("opzioni.qrl"));
        QVERIFY(writeQuestionnaireFile(path, b));
        // From here on the test works on the application-wide questionnaire, which is the one the
        // command uses, and leaves m_document alone.
        AppQuestionnaire().clear();
        // The file is opened from the dialog, so no test begins by itself.
        bool cancelled = false;
        OpenQuestionnaire(path, true, cancelled);
        QCOMPARE(AppQuestionnaire().data().QuestionnairePath, path);
        QCOMPARE(int(AppQuestionnaire().data().QuestionnaireOptions.RandomOrder), 0);

        // ExecuteCommand() does not return while the modal dialog is open. The timer is therefore
        // set beforehand and fires inside the dialog's own event loop, where it waits for the
        // dialog, makes the change and clicks OK; that ends the loop and lets the command return.
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<QuestionnaireOptionsFrm *>(QApplication::activeModalWidget()));
            auto *dialog
                = qobject_cast<QuestionnaireOptionsFrm *>(QApplication::activeModalWidget());
            clickButton(dialog->Option2[1]);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        ExecuteCommand(QuestionnaireOptionsCommand);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(int(AppQuestionnaire().data().QuestionnaireOptions.RandomOrder), 1);

        // Opening the same path reads the file again and gives 0, so OK changed the options in
        // memory and not the file.
        OpenQuestionnaire(path, true, cancelled);
        QCOMPARE(int(AppQuestionnaire().data().QuestionnaireOptions.RandomOrder), 0);
    }

    // The mapping itself, for values the dialog never shows.
    void mappingRules()
    {
        // Entry 3 does not exist for errors, so the value falls back to -1 and the count 5 is
        // ignored.
        QCOMPARE(RestrictionValue(Restriction::Errors, 3, 5), qint16(-1));
        // Counts are held to 0 through 32767 before they become a qint16: 40000 gives 32767, and
        // -4 in the next line gives 0.
        QCOMPARE(RestrictionValue(Restriction::Questions, 1, 40000), qint16(32767));
        QCOMPARE(RestrictionValue(Restriction::Hints, 1, -4), qint16(0));
        // The first argument is the old value. A flag that stays set keeps its value, one newly
        // set becomes -1, and one cleared becomes 0.
        QCOMPARE(StoredFlag(1, true), qint16(1));
        QCOMPARE(StoredFlag(0, true), qint16(-1));
        QCOMPARE(StoredFlag(-1, false), qint16(0));
    }
};

// The dialogs are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(tst_QuestionnaireOptions)
#include "tst_questionnaireoptions.moc"
