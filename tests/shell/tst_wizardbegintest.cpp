// The start wizard on its real controls: the page walk by clicks, the forward checks with their
// messages and focus, the typed cells of the respondent's data, the option boxes' keys, the
// report page on a report list built from a questionnaire, and what "Ini&zia" hands back.

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "Platform/forms/TypedGrid.h"
#include "core/forms/SharedPopupMenus.h"
#include "engine/ReportOutputs.h"
#include "shell/WizardBeginTestFrm.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Records what the wizard asks of the application's shared menus and opens none, so messagePage
// can check the calls without a popup waiting for a choice. It has to be put in place with
// setAppSharedPopupMenus before the wizard opens, since the wizard registers its message control
// while its page is being set up.
class RecordingMenus final : public SharedPopupMenus
{
public:
    // The control last registered for each form number, not owned. A lookup of an absent key also
    // gives null, so a null target proves a withdrawal only after an earlier check has found the
    // control there.
    QMap<int, RichTextControl *> targets;
    // Captions, form numbers and popups go into one list, so that a test can compare the order of
    // the calls as well as their arguments.
    QStringList log;
    QPoint popupAt;
    void setMessageTarget(int activeForm, RichTextControl *control) override
    {
        targets[activeForm] = control;
    }
    void setActiveForm(int activeForm) override
    {
        log << QStringLiteral("form %1").arg(activeForm);
    }
    void setMessageCopyCaption(const QString &caption) override { log << caption; }
    void popupMessageMenu(const QPoint &at) override
    {
        log << QStringLiteral("popup");
        popupAt = at;
    }
    void popupReportPrintMenu(QWidget *, const QPoint &) override { }
    void popupReportExportMenu(QWidget *, const QPoint &) override { }
};

// Builds one field of the respondent's data. As the cell editors below show, type 0 is a whole
// number, 1 a decimal number, 2 a text, 3 a long text, 4 a masked text, 5 a date, 6 a time and 7 a
// list; 9 gets the default cell.
UserDataField field(const QString &name, qint16 type, bool required = false)
{
    UserDataField f;
    f.Name = name;
    f.FieldType = type;
    f.Required = required;
    return f;
}

// A questionnaire of 30 questions with a field of every type and every report kind offered.
Questionnaire fixture()
{
    Questionnaire q;
    q.QuestionnairePath = QStringLiteral("/home/prova/Questionari/Prova.qrl");
    q.QuestionCount = 30;
    // Fields are numbered from 1 while grid rows count from 0, so field n stands in row n - 1: the
    // date, field 6, is row 5 in the tests.
    q.UserDataFields.reset(1, 10);
    // Only the first two fields are required. Tests that must leave page 1 either fill rows 0 and
    // 1 or clear the Required flags first.
    q.UserDataFields[1] = field(QStringLiteral("Cognome"), 2, true);
    q.UserDataFields[1].MaxLength = 5;
    // This name already ends in a colon and the first one does not, which lets
    // gridLabelsDefaultsAndWidths check that the label column adds a colon only where it is
    // missing.
    q.UserDataFields[2] = field(QStringLiteral("Età:"), 0, true);
    q.UserDataFields[2].LimitsOn = true;
    q.UserDataFields[2].MinValue = 18;
    q.UserDataFields[2].MaxValue = 99;
    q.UserDataFields[3] = field(QStringLiteral("Altezza"), 1);
    // Stored with a point but displayed and handed back with the locale's comma, as "3,5".
    q.UserDataFields[3].DefaultValue = QStringLiteral("3.5");
    q.UserDataFields[4] = field(QStringLiteral("Note"), 3);
    q.UserDataFields[5] = field(QStringLiteral("Codice"), 4);
    q.UserDataFields[5].MaskOrItems = QStringLiteral("##-??");
    q.UserDataFields[6] = field(QStringLiteral("Nato il"), 5);
    q.UserDataFields[6].DefaultValue = QStringLiteral("05/03/2001");
    q.UserDataFields[7] = field(QStringLiteral("Ora"), 6);
    q.UserDataFields[7].DefaultValue = QStringLiteral("99:99:99"); // does not fit: empty
    q.UserDataFields[8] = field(QStringLiteral("Classe"), 7);
    q.UserDataFields[8].MaskOrItems = QStringLiteral("a;b;c");
    q.UserDataFields[8].DefaultValue = QStringLiteral("b");
    q.UserDataFields[9] = field(QStringLiteral("Altro"), 9);
    q.UserDataFields[9].DefaultValue = QStringLiteral("libero");
    q.UserDataFields[10] = field(QStringLiteral("Numero"), 0);
    q.UserDataFields[10].DefaultValue = QStringLiteral("abc"); // does not fit: empty
    // Every report kind starts enabled and fully editable, so a test about a locked box has to
    // switch off only the one setting it is about.
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        q.ReportSettings.ReportKindEnabled[std::size_t(kind)] = 1;
        ReportKindSettings &settings = q.ReportSettings.KindSettings[std::size_t(kind)];
        settings.AllowSkip = true;
        settings.FolderEditable = true;
        settings.NameEditable = true;
    }
    // Three selections counted from 0, with the middle one hidden below. The list therefore offers
    // two entries, and entry 1 of the list is selection 2: position in the list and index in the
    // questionnaire differ on purpose.
    q.Selections.reset(0, 2);
    const QString names[]
        = {QStringLiteral("Geografia"), QStringLiteral("Nascosta"), QStringLiteral("Storia")};
    for (int i = 0; i < 3; ++i) {
        q.Selections[i].Name = names[i];
        q.Selections[i].Description = QStringLiteral("Descrizione %1").arg(i);
    }
    q.Selections[1].Hidden = 1;
    return q;
}

// Turns page numbers into the wizard's page flags. The numbers must lie between 0 and 6, as they
// index the table directly; the closing page 7 has no flag and comes after whatever is offered.
StartWizardPages pagesFrom(const QList<int> &offered)
{
    StartWizardPages pages;
    // The order of this table is the page numbering itself: 0 message, 1 user data, 2 options, 3
    // to 6 the four report pages. Moving an entry would make each test open the wrong page.
    bool *flags[] = {&pages.ShowMessage,       &pages.ShowUserData,   &pages.ShowOptions,
                     &pages.ShowReportDefault, &pages.ShowReportText, &pages.ShowReportTabText,
                     &pages.ShowReportHtml};
    for (int page : offered)
        *flags[page] = true;
    return pages;
}

// Carries out pending deleteLater requests at once, for all objects. Ordinary event processing
// inside a test function does not run deferred deletes, so a test that expects a closed wizard to
// be gone has to call this first.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test adjusts m_questionnaire, opens a wizard over it with open(), drives the real controls
// and then reads the wizard, m_reports and the recorded messages. Changes to the questionnaire
// belong before open(), because the report list and the pages are built from it there.
class tst_WizardBeginTest : public QObject
{
    Q_OBJECT

    Questionnaire m_questionnaire;
    // The wizard writes into this list while the user types, so tests read the respondent's values
    // and report names from here, even after the wizard itself has been deleted.
    ReportOutputList m_reports;
    // Takes the place of the message boxes: it keeps what would have been shown, counts beeps and
    // gives prepared answers to input boxes. It lives for the whole run and is emptied before
    // every test.
    std::unique_ptr<ScriptedMessages> m_messages;

    // A shown wizard over m_questionnaire and a fresh report list.
    QPointer<WizardBeginTestFrm> open(const QList<int> &offered)
    {
        // The list has to be rebuilt before the wizard is constructed, as the wizard works on it
        // from then on. It also drops folders, names and ticks left by the previous test.
        BuildReportOutputList(m_questionnaire, m_reports);
        auto *wizard = new WizardBeginTestFrm(m_questionnaire, m_reports);
        wizard->setPages(pagesFrom(offered));
        wizard->show();
        // Many tests compare QApplication::focusWidget(), which is only meaningful in an active
        // window. A timeout gives just a warning here, so a later focus comparison that fails may
        // have its cause in this line of the log.
        if (!QTest::qWaitForWindowActive(wizard))
            qWarning("the wizard did not become active");
        // Returned as a guarded pointer because a cancelled wizard deletes itself: the pointer
        // then turns null, which the cancel tests check. Tests that keep the wizard to the end
        // delete it themselves.
        return wizard;
    }

    // Enters a text in the value column of a row the way a user does, through the cell's own
    // editor. A QVERIFY that fails here leaves only this helper: the test is marked as failed, but
    // its caller carries on with the next line.
    static void typeIntoCell(WizardBeginTestFrm *wizard, int row, const QString &text)
    {
        TypedGrid *grid = wizard->fpSpread1;
        grid->setCurrentCell(row, 1);
        grid->editItem(grid->item(row, 1));
        QWidget *editor = grid->openEditor();
        QVERIFY(editor);
        // A composite editor passes the focus to an inner widget, and simulated keys must go to
        // that widget to have any effect.
        QWidget *target = editor->focusProxy() ? editor->focusProxy() : editor;
        // A number editor opens with a value already in it. Selecting everything makes the typed
        // digits replace that value; without it "42" would be mixed with the digits present and
        // could fall outside 18 to 99.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(target))
            spin->selectAll();
        QTest::keyClicks(target, text);
        // Return closes the editor and stores its text in the cell; until then the wizard's checks
        // would not see the value.
        QTest::keyClick(target, Qt::Key_Return);
    }

private slots:
    // The environment is prepared before the message recorder is made, and both come before any
    // wizard exists, so no wizard can bring up a real box that would wait for an answer.
    void initTestCase()
    {
        prepareTestEnvironment();
        m_messages = std::make_unique<ScriptedMessages>();
    }
    // Runs before every data row too, so a row may alter the questionnaire freely without
    // affecting the next one.
    void init()
    {
        m_questionnaire = fixture();
        (*m_messages)->clear();
    }
    // Removes wizards that closed themselves with a deferred delete, so that none of them is still
    // around to take the focus in the next test.
    void cleanup() { flushDeletes(); }

    void pageWalkByClicks_data()
    {
        QTest::addColumn<QList<int>>("offered");
        QTest::newRow("user data") << QList<int> {1};
        QTest::newRow("message, html") << QList<int> {0, 6};
    }
    // Walks forward through the offered pages and back again, checking the buttons at each stop.
    // With pages 0 and 6 offered the walk is 0, 6, 7 on panels 0, 3, 4, and then back over 6 to 0.
    void pageWalkByClicks()
    {
        QFETCH(QList<int>, offered);
        m_questionnaire.QuestionnaireTexts.Messages[StartMessageIndex]
            = QStringLiteral("Benvenuti");
        // Empty required fields would stop the walk on page 1 with a message, which is the subject
        // of the next test and not of this one.
        for (int i = 1; i <= m_questionnaire.UserDataFields.upper(); ++i)
            m_questionnaire.UserDataFields[i].Required = false;
        QPointer<WizardBeginTestFrm> wizard = open(offered);
        // The panel for each page number. The four report pages 3 to 6 share panel 3, so the panel
        // alone does not tell which report is being edited; only CurrentPage does.
        const int panelOf[] = {0, 1, 2, 3, 3, 3, 3, 4};
        QList<int> walk = offered;
        // The closing page is never in the offered list but ends every walk.
        walk.append(7);
        for (int step = 0; step < walk.size(); ++step) {
            const int page = walk.at(step);
            QCOMPARE(wizard->CurrentPage(), page);
            QCOMPARE(wizard->fpTabProADO1->currentIndex(), panelOf[page]);
            // Back is available on every page except the first one offered, whatever its number:
            // in the "user data" row that is page 1.
            QCOMPARE(wizard->Command3->isEnabled(), step > 0);
            QCOMPARE(wizard->Command1->text(),
                     page == 7 ? QStringLiteral("Ini&zia") : QStringLiteral("&Avanti -->"));
            QCOMPARE(wizard->CSCmdBtn1->isVisible(), page == 0);
            // On page 7 the same button reads "Ini&zia" and would finish and hide the wizard, so
            // the forward walk stops short of that click.
            if (page != 7)
                QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        }
        // Back to the first page: Back switches itself off and "&Avanti -->" returns.
        for (int step = walk.size() - 2; step >= 0; --step) {
            QTest::mouseClick(wizard->Command3, Qt::LeftButton);
            QCOMPARE(wizard->CurrentPage(), walk.at(step));
            QCOMPARE(wizard->Command1->text(), QStringLiteral("&Avanti -->"));
            QCOMPARE(wizard->Command3->isEnabled(), step > 0);
        }
        // Neither direction may raise a message, so this covers the way back as well.
        QVERIFY((*m_messages)->shown.isEmpty());
        delete wizard;
    }

    // The forward check stops at the first required field without a value, names it and puts the
    // grid on its row. Filling the fields one after another therefore moves the message from row 0
    // to row 1 and then lets the page go.
    void requiredFieldsNamedTopDown()
    {
        QPointer<WizardBeginTestFrm> wizard = open({1});
        QCOMPARE(QApplication::focusWidget(), wizard->fpSpread1);
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QCOMPARE((*m_messages)->texts(),
                 QStringList {QStringLiteral("Impossibile continuare: non è stato specificato un "
                                             "valore per il dato \"Cognome\".")});
        QCOMPARE((*m_messages)->shown.first().request.icon, MessageIcon::Information);
        QCOMPARE(wizard->fpSpread1->currentRow(), 0);
        QCOMPARE(wizard->CurrentPage(), 1);

        // A single blank counts as a value: the next click no longer complains about "Cognome" and
        // goes on to the second field.
        typeIntoCell(wizard, 0, QStringLiteral(" "));
        (*m_messages)->clear();
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        // The name keeps its own colon: the message shows the field's name as stored.
        QCOMPARE((*m_messages)->texts(),
                 QStringList {QStringLiteral("Impossibile continuare: non è stato specificato un "
                                             "valore per il dato \"Età:\".")});
        QCOMPARE(wizard->fpSpread1->currentRow(), 1);
        QCOMPARE(QApplication::focusWidget(), wizard->fpSpread1);

        // 42 lies within the field's limits of 18 to 99, so nothing is left to complain of. With
        // only page 1 offered, the next stop is the closing page.
        typeIntoCell(wizard, 1, QStringLiteral("42"));
        (*m_messages)->clear();
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QVERIFY((*m_messages)->shown.isEmpty());
        QCOMPARE(wizard->CurrentPage(), 7);
        delete wizard;
    }

    void gridLabelsDefaultsAndWidths()
    {
        QPointer<WizardBeginTestFrm> wizard = open({1});
        TypedGrid *grid = wizard->fpSpread1;
        // One row for each of the ten fields; the required ones have no default.
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Cognome:"));
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("Età:"));
        QCOMPARE(grid->cellText(2, 1), QStringLiteral("3,5")); // a value, shown in the locale
        QCOMPARE(grid->cellText(5, 1), QStringLiteral("05/03/2001"));
        QCOMPARE(grid->cellText(6, 1), QString()); // a time that is none
        QCOMPARE(grid->cellText(7, 1), QStringLiteral("b"));
        QCOMPARE(grid->cellText(8, 1), QStringLiteral("libero"));
        QCOMPARE(grid->cellText(9, 1), QString()); // "abc" is no whole number
        // Columns are laid out in twips but stored in whole pixels. At 96 dpi a pixel is 15 twips,
        // so the tolerance of 30 in the sum below allows one pixel of rounding for each of the two
        // columns.
        const int label = pixelsToTwips(grid->columnWidth(0));
        QVERIFY(label > 45);
        QVERIFY(qAbs(label + pixelsToTwips(grid->columnWidth(1)) - 4680) <= 30);
        delete wizard;
    }

    void cellEditors()
    {
        QPointer<WizardBeginTestFrm> wizard = open({1});
        TypedGrid *grid = wizard->fpSpread1;
        // Opens the editor of the value cell in a row and returns the widget, or null when none
        // opened. Every section below closes its editor, with Return or commitOpenEditor, before
        // asking for the next one.
        auto editorOf = [grid](int row) -> QWidget * {
            grid->setCurrentCell(row, 1);
            grid->editItem(grid->item(row, 1));
            return grid->openEditor();
        };
        // Text: at most MaxLength characters.
        auto *text = qobject_cast<QLineEdit *>(editorOf(0));
        QVERIFY(text);
        QCOMPARE(text->maxLength(), 5);
        // Seven letters against a limit of five: the editor drops the last two as they are typed,
        // so the text is already cut before it is stored.
        QTest::keyClicks(text, QStringLiteral("Rossini"));
        QCOMPARE(text->text(), QStringLiteral("Rossi"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(grid->cellText(0, 1), QStringLiteral("Rossi"));
        // Integer: the field's limits.
        auto *spin = qobject_cast<QSpinBox *>(editorOf(1));
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 18);
        QCOMPARE(spin->maximum(), 99);
        // A spin box cannot be without a number and stands at a value within 18 to 99, yet closing
        // it untouched must leave the cell empty. Otherwise merely passing through a required
        // field would count as answering it.
        grid->commitOpenEditor();
        QCOMPARE(grid->cellText(1, 1), QString()); // untouched stays empty
        // Long text: 2500.
        auto *longText = qobject_cast<QLineEdit *>(editorOf(3));
        QVERIFY(longText);
        QCOMPARE(longText->maxLength(), 2500);
        grid->commitOpenEditor();
        // Mask: wrong characters are refused, literals come by themselves, an incomplete text
        // is not taken.
        auto *masked = qobject_cast<QLineEdit *>(editorOf(4));
        QVERIFY(masked);
        QTest::keyClicks(masked, QStringLiteral("1x2ab"));
        QCOMPARE(masked->text(), QStringLiteral("12-ab"));
        QTest::keyClick(masked, Qt::Key_Return);
        QCOMPARE(grid->cellText(4, 1), QStringLiteral("12-ab"));
        // Set directly to leave most of the mask unfilled. Return then keeps the cell's former
        // "12-ab" instead of storing the fragment.
        masked = qobject_cast<QLineEdit *>(editorOf(4));
        masked->setText(QStringLiteral("1"));
        QTest::keyClick(masked, Qt::Key_Return);
        QCOMPARE(grid->cellText(4, 1), QStringLiteral("12-ab"));
        // Date: from 1 January 1900, dd/mm/yyyy.
        auto *date = qobject_cast<GridDateEditor *>(editorOf(5));
        QVERIFY(date);
        QCOMPARE(date->edit()->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(date->edit()->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        // Read as day, month, year: "05/03/2001" is 5 March. Reading the month first would give 3
        // May.
        QCOMPARE(date->edit()->date(), QDate(2001, 3, 5));
        grid->commitOpenEditor();
        // Time: 24 hours with seconds.
        auto *time = qobject_cast<QTimeEdit *>(editorOf(6));
        QVERIFY(time);
        QCOMPARE(time->displayFormat(), QStringLiteral("HH:mm:ss"));
        // The cell was empty, since its default of 99:99:99 is no time. A changed value is stored
        // on commit, unlike that of the untouched spin box above.
        time->setTime(QTime(21, 5, 0));
        grid->commitOpenEditor();
        QCOMPARE(grid->cellText(6, 1), QStringLiteral("21:05:00"));
        // List: an empty first entry, the items in order, typing allowed.
        auto *list = qobject_cast<QComboBox *>(editorOf(7));
        QVERIFY(list);
        QVERIFY(list->isEditable());
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        // Three items give four entries, because the empty one in front lets the respondent clear
        // the choice.
        QCOMPARE(items,
                 (QStringList {QString(), QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("c")}));
        // The items are suggestions only: a text found in none of them is stored as typed.
        list->setEditText(QStringLiteral("zeta"));
        grid->commitOpenEditor();
        QCOMPARE(grid->cellText(7, 1), QStringLiteral("zeta"));
        // Any other type: the default cell with its default.
        QWidget *other = editorOf(8);
        QVERIFY(other);
        // Type 9 matches none of the editors above, so the cell falls back to the default one,
        // recognised here by its object name. Its text goes through an open and commit unchanged.
        QCOMPARE(other->objectName(), QStringLiteral("DefaultCell"));
        grid->commitOpenEditor();
        QCOMPARE(grid->cellText(8, 1), QStringLiteral("libero"));
        delete wizard;
    }

    void calendarNames()
    {
        QPointer<WizardBeginTestFrm> wizard = open({1});
        // Each set of names is one string separated by tabs, with the days starting on Sunday. The
        // order matters because the popup takes its column headings and month entries from it by
        // position.
        const GridCalendarTexts &texts = wizard->fpSpread1->calendarTexts();
        QCOMPARE(texts.shortDays, QStringLiteral("Dom\tLun\tMar\tMer\tGio\tVen\tSab"));
        QCOMPARE(texts.longDays,
                 QStringLiteral("Domenica\tLunedi\tMartedi\tMercoledi\tGiovedi\tVenerdi\tSabato"));
        QCOMPARE(texts.shortMonths.split(u'\t').size(), 12);
        // Counted from 0, so index 8 is the ninth month.
        QCOMPARE(texts.longMonths.split(u'\t').at(8), QStringLiteral("Settembre"));
        QCOMPARE(texts.okCaption, QStringLiteral("&Ok"));
        QCOMPARE(texts.cancelCaption, QStringLiteral("&Annulla"));
        // Built directly from the wizard's texts with 5 March 2001 as its date and 1 January 1900
        // as its earliest day, so the captions can be read without opening the popup from a cell.
        GridCalendarPopup popup(texts, QDate(2001, 3, 5), QDate(1900, 1, 1), nullptr);
        QCOMPARE(popup.days()->horizontalHeaderItem(0)->text(), QStringLiteral("Dom"));
        QCOMPARE(popup.monthBox()->currentText(), QStringLiteral("Marzo"));
        // 1 March 2001 was a Thursday: the first row's fifth column.
        QCOMPARE(popup.days()->item(0, 4)->text(), QStringLiteral("1"));
        QCOMPARE(popup.findChild<QPushButton *>(QStringLiteral("Ok"))->text(),
                 QStringLiteral("&Ok"));
        QCOMPARE(popup.findChild<QPushButton *>(QStringLiteral("Cancel"))->text(),
                 QStringLiteral("&Annulla"));
        delete wizard;
    }

    void enterInLastRowGoesForwardButton()
    {
        QPointer<WizardBeginTestFrm> wizard = open({1});
        TypedGrid *grid = wizard->fpSpread1;
        QVERIFY(!wizard->Command1->isDefault()); // the grid has the focus
        // The last row but one of ten. The first Enter moves down to row 9; the second has no row
        // left and hands the focus to the forward button, which becomes the default only then.
        grid->setCurrentCell(8, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 9);
        QCOMPARE(wizard->CurrentPage(), 1); // Enter stayed in the grid
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), wizard->Command1);
        QVERIFY(wizard->Command1->isDefault());
        // Reaching the button does not press it: the required fields are still empty, and a
        // forward step would have shown a message.
        QCOMPARE(wizard->CurrentPage(), 1);
        delete wizard;
    }

    // A text field whose length is 0 has no limit: whatever is typed is kept whole.
    void textFieldWithoutALimit()
    {
        // The fixture's limit of 5 would cut the name below to "Giova".
        m_questionnaire.UserDataFields[1].MaxLength = 0;
        QPointer<WizardBeginTestFrm> wizard = open({1});
        const QString name = QStringLiteral("Giovanni Battista Draghi detto il Pergolesi");
        typeIntoCell(wizard, 0, name);
        QCOMPARE(wizard->fpSpread1->cellText(0, 1), name);
        delete wizard;
    }

    // The editable option boxes as a person types into them: digits typed while the box shows
    // its first entry replace it, wherever the cursor stands; Ctrl+A selects all to type over;
    // a typed 1 stays 1 (nothing is completed from the entries); a sixth digit and a letter are
    // refused with a beep.
    void typingIntoTheOptionBoxes_data()
    {
        // The index into Combo1: 0 is the number of questions, 1 the list of selections, 2 the
        // errors and 3 the hints.
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("cursor"); // where the cursor stands first; -1 at the end
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterSelectAll"); // typed after Ctrl+A; null: no Ctrl+A
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("a digit after Tutte") << 0 << -1 << "9" << QString() << "9" << 0;
        QTest::newRow("a digit inside Tutte") << 0 << 2 << "7" << QString() << "7" << 0;
        QTest::newRow("a typed 1 stays 1") << 0 << -1 << "1" << QString() << "1" << 0;
        // The digits after Ctrl+A replace the first ones. Were the selection not honoured, the box
        // would show 1234.
        QTest::newRow("Ctrl+A, then digits") << 0 << -1 << "12"
                                             << "34"
                                             << "34" << 0;
        // Five digits are the most a box takes; the sixth is dropped, which gives the one beep.
        QTest::newRow("a sixth digit") << 0 << -1 << "123456" << QString() << "12345" << 1;
        QTest::newRow("a digit after Illimitati") << 2 << -1 << "3" << QString() << "3" << 0;
        // A refused key must not clear the first entry: the word stays and only the beep tells of
        // the key.
        QTest::newRow("a letter") << 3 << -1 << "x" << QString() << "Illimitati" << 1;
    }
    void typingIntoTheOptionBoxes()
    {
        QFETCH(int, box);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, afterSelectAll);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        QuestionnaireOptions &options = m_questionnaire.QuestionnaireOptions;
        // With -2 an option is left to the respondent and its box appears on page 2. All three are
        // set so that any box a row names is on screen.
        options.QuestionsToPresent = -2;
        options.MaxErrors = -2;
        options.MaxHints = -2;
        QPointer<WizardBeginTestFrm> wizard = open({2});
        QComboBox *combo = wizard->Combo1[std::size_t(box)];
        combo->setFocus();
        QLineEdit *line = combo->lineEdit();
        // Taking the focus may select the whole text, and typing would then replace it in any line
        // edit. Without a selection the test shows that the box itself replaces its first entry.
        line->deselect();
        line->setCursorPosition(cursor < 0 ? int(line->text().size()) : cursor);
        (*m_messages)->beeps = 0;
        QTest::keyClicks(line, typed);
        // A null string means that the row has no Ctrl+A step. The test has to be isNull, because
        // isEmpty could not tell that from an empty text.
        if (!afterSelectAll.isNull()) {
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QVERIFY(line->hasSelectedText());
            QTest::keyClicks(line, afterSelectAll);
        }
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE((*m_messages)->beeps, beeps);
        delete wizard;
    }

    // What the boxes show and what the wizard hands back differ: "Tutte" becomes the
    // questionnaire's 30 questions, "Illimitati" becomes -1, and an emptied hints box becomes 0,
    // the same as none allowed.
    void storedResults_data()
    {
        QTest::addColumn<int>("questionsToPresent");
        QTest::addColumn<QString>("typedQuestions"); // empty: "Tutte" / the second entry
        QTest::addColumn<QString>("typedHints"); // "-": "Illimitati"
        QTest::addColumn<QString>("typedErrors"); // "-": "Illimitati"
        QTest::addColumn<int>("numQuestions");
        QTest::addColumn<int>("numHints");
        QTest::addColumn<int>("numErrors");
        QTest::newRow("Tutte, Illimitati")
            << -2 << QString() << QStringLiteral("-") << QStringLiteral("-") << 30 << -1 << -1;
        QTest::newRow("7, empty hints, two errors")
            << -2 << QStringLiteral("7") << QString() << QStringLiteral("2") << 7 << 0 << 2;
        QTest::newRow("five-digit hints, no errors")
            << -2 << QStringLiteral("7") << QStringLiteral("99999") << QStringLiteral("0") << 7
            << 99999 << 0;
        // With -3 the respondent picks a selection instead of typing a number. The expected 2
        // comes from choosing "Storia" and is not a count of questions.
        QTest::newRow("second selection")
            << -3 << QString() << QStringLiteral("3") << QStringLiteral("-") << 2 << 3 << -1;
    }
    // Goes through the whole wizard once, from the typed data to "Ini&zia", and compares both the
    // wizard's numbers and the values written into the report list.
    void storedResults()
    {
        QFETCH(int, questionsToPresent);
        QFETCH(QString, typedQuestions);
        QFETCH(QString, typedHints);
        QFETCH(QString, typedErrors);
        QFETCH(int, numQuestions);
        QFETCH(int, numHints);
        QFETCH(int, numErrors);
        m_questionnaire.QuestionnaireOptions.QuestionsToPresent = qint16(questionsToPresent);
        m_questionnaire.QuestionnaireOptions.MaxHints = -2;
        m_questionnaire.QuestionnaireOptions.MaxErrors = -2;
        QPointer<WizardBeginTestFrm> wizard = open({1, 2});
        typeIntoCell(wizard, 0, QStringLiteral("Rossi"));
        typeIntoCell(wizard, 1, QStringLiteral("42"));
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QCOMPARE(wizard->CurrentPage(), 2);
        if (questionsToPresent == -3) {
            QComboBox *list = wizard->Combo1[1];
            QCOMPARE(list->count(), 2); // the hidden selection is not offered
            list->setCurrentIndex(1);
            // setCurrentIndex changes the entry but does not emit activated, which Qt sends only
            // for a choice made by the user. The test sends it itself so that the wizard shows the
            // description.
            emit list->activated(1);
            QCOMPARE(wizard->Label1[5]->text(), QStringLiteral("Descrizione 2"));
            QVERIFY(wizard->ExplanationIcon->isVisible());
        } else if (!typedQuestions.isEmpty()) {
            wizard->Combo1[0]->setFocus();
            wizard->Combo1[0]->lineEdit()->selectAll();
            QTest::keyClicks(wizard->Combo1[0]->lineEdit(), typedQuestions);
        }
        // Hints are in box 3 and errors in box 2, so the pairs run against the order of the boxes.
        const std::pair<QComboBox *, QString> limits[]
            = {{wizard->Combo1[3], typedHints}, {wizard->Combo1[2], typedErrors}};
        for (const auto &[box, typed] : limits) {
            if (typed == QLatin1String("-"))
                continue;
            box->setFocus();
            box->lineEdit()->selectAll();
            // The text is deleted before typing because an empty entry sends no keys at all:
            // without the Backspace the row with empty hints would still show "Illimitati" and
            // give -1 instead of 0.
            QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(box->lineEdit(), typed);
        }
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QVERIFY2((*m_messages)->shown.isEmpty(), qPrintable((*m_messages)->texts().join(u'|')));
        QCOMPARE(wizard->CurrentPage(), 7);
        // The second click falls on the closing page, where the same button finishes the wizard.
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QVERIFY(wizard->OkPressed());
        // Finishing hides the wizard but does not delete it, so its results can still be read
        // below. Cancelling, in contrast, ends in a deferred delete.
        QVERIFY(!wizard->isVisible());
        QCOMPARE(wizard->NumQuestions(), numQuestions);
        QCOMPARE(wizard->NumHints(), numHints);
        QCOMPARE(wizard->NumErrors(), numErrors);
        // The values are numbered from 1 like the fields, not from 0 like the grid rows.
        QCOMPARE(m_reports.UserDataValues[1], QStringLiteral("Rossi"));
        QCOMPARE(m_reports.UserDataValues[2], QStringLiteral("42"));
        // Handed back as displayed, with the comma, although the default was stored as "3.5". It
        // also shows that defaults the respondent left alone are passed on.
        QCOMPARE(m_reports.UserDataValues[3], QStringLiteral("3,5"));
        QCOMPARE(m_reports.UserDataValues[6], QStringLiteral("05/03/2001"));
        delete wizard;
    }

    // The number of questions must lie between 1 and the questionnaire's 30, both ends included.
    // An emptied box fails as well, whereas empty hints in storedResults count as 0.
    void questionsCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fails");
        QTest::newRow("preset 50 of 30") << QStringLiteral("50") << true;
        QTest::newRow("0") << QStringLiteral("0") << true;
        QTest::newRow("emptied") << QString() << true;
        QTest::newRow("30") << QStringLiteral("30") << false;
    }
    void questionsCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fails);
        m_questionnaire.QuestionnaireOptions.QuestionsToPresent = -2;
        QPointer<WizardBeginTestFrm> wizard = open({2});
        QComboBox *box = wizard->Combo1[0];
        QCOMPARE(QApplication::focusWidget(), box);
        // This row picks a ready entry from the list instead of typing, to show that the entries
        // are not fitted to the question count and are checked like typed numbers.
        if (typed == QLatin1String("50"))
            box->setCurrentIndex(10);
        else
            box->setEditText(typed);
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        if (fails) {
            QCOMPARE((*m_messages)->texts(),
                     QStringList {QStringLiteral("Impossibile continuare: il numero di domande da "
                                                 "utilizzare deve essere compreso tra 1 e 30.")});
            QCOMPARE(wizard->CurrentPage(), 2);
            // A failed check puts the focus back on the box at fault, so the number can be
            // corrected at once.
            QCOMPARE(QApplication::focusWidget(), box);
        } else {
            QVERIFY((*m_messages)->shown.isEmpty());
            QCOMPARE(wizard->CurrentPage(), 7);
        }
        delete wizard;
    }

    void noSelectionChosen()
    {
        // With -3 the selection list takes the place of the number box, and nothing is chosen in
        // it at first. Going forward is refused and the focus returns to that list.
        m_questionnaire.QuestionnaireOptions.QuestionsToPresent = -3;
        QPointer<WizardBeginTestFrm> wizard = open({2});
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QCOMPARE((*m_messages)->texts(),
                 QStringList {QStringLiteral("Impossibile continuare: è necessario selezionare "
                                             "le domande da utilizzare.")});
        QCOMPARE(QApplication::focusWidget(), wizard->Combo1[1]);
        delete wizard;
    }

    void optionRowsOnScreen()
    {
        // Only the hints are left to the respondent, so the other rows are hidden and the
        // remaining one has its own place on the page, given in twips and compared in pixels.
        m_questionnaire.QuestionnaireOptions.MaxHints = -2;
        QPointer<WizardBeginTestFrm> wizard = open({2});
        QVERIFY(wizard->Combo1[0]->isHidden());
        QVERIFY(wizard->Combo1[2]->isHidden());
        QCOMPARE(wizard->Label1[4]->y(), twipsToPixels(840));
        QCOMPARE(wizard->Combo1[3]->y(), twipsToPixels(800));
        QCOMPARE(QApplication::focusWidget(), wizard->Combo1[3]);
        // With the forward button as default, Enter in the box would leave the page; optionKeys
        // relies on Enter moving between the boxes instead.
        QVERIFY(!wizard->Command1->isDefault());
        QVERIFY(wizard->Label1[5]->text().startsWith(
            QStringLiteral("Specifica il numero massimo di suggerimenti")));
        delete wizard;
    }

    // Follows the keys one at a time in the questions box. The beep count is never reset on the
    // way, so each expected number includes the refusals before it.
    void optionKeys()
    {
        m_questionnaire.QuestionnaireOptions.QuestionsToPresent = -2;
        m_questionnaire.QuestionnaireOptions.MaxHints = -2;
        QPointer<WizardBeginTestFrm> wizard = open({2});
        QLineEdit *line = wizard->Combo1[0]->lineEdit();
        QCOMPARE(line->text(), QStringLiteral("Tutte"));
        // Behind the last of the five letters and without a selection, so the digit is accepted
        // only if the box treats its first entry as something to type over.
        line->setCursorPosition(5);
        line->deselect();
        // A digit over the first entry is taken.
        QTest::keyClick(line, Qt::Key_1, Qt::NoModifier);
        QCOMPARE((*m_messages)->beeps, 0);
        // setText passes no key through the box, so it fills the five places without adding a
        // beep.
        line->setText(QStringLiteral("12345"));
        QTest::keyClick(line, Qt::Key_6);
        QCOMPARE(line->text(), QStringLiteral("12345"));
        QCOMPARE((*m_messages)->beeps, 1);
        QTest::keyClick(line, Qt::Key_A);
        QCOMPARE(line->text(), QStringLiteral("12345"));
        QCOMPARE((*m_messages)->beeps, 2);
        // Editing keys must still work when the box is full; a filter that looked only at the
        // length would lock the user in.
        QTest::keyClick(line, Qt::Key_Backspace);
        QCOMPARE(line->text(), QStringLiteral("1234"));
        // Over a selected part a sixth digit is taken.
        line->setText(QStringLiteral("12345"));
        line->selectAll();
        QTest::keyClick(line, Qt::Key_9);
        QCOMPARE(line->text(), QStringLiteral("9"));
        QCOMPARE((*m_messages)->beeps, 2);
        // Enter moves to the next box instead of going forward.
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(wizard->CurrentPage(), 2);
        // Boxes 1 and 2 are hidden with these options, so the next box after 0 is 3.
        QCOMPARE(QApplication::focusWidget(), wizard->Combo1[3]);
        delete wizard;
    }

    void reportFolderRequiredOnEveryPage()
    {
        // The default report folder is the folder of the questionnaire's path. Without a path
        // every report page starts with an empty folder box.
        m_questionnaire.QuestionnairePath.clear(); // no default folder
        QPointer<WizardBeginTestFrm> wizard = open({3, 4, 5, 6});
        // Each of the four pages must refuse the empty folder on its own. Ticking the box on one
        // page does not carry over to the next, so the loop meets the message four times.
        for (int page = 3; page <= 6; ++page) {
            QCOMPARE(wizard->CurrentPage(), page);
            QVERIFY(wizard->Text1[0]->text().isEmpty());
            (*m_messages)->clear();
            QTest::mouseClick(wizard->Command1, Qt::LeftButton);
            QCOMPARE((*m_messages)->texts(),
                     QStringList {QStringLiteral("Impossibile continuare: non è stato "
                                                 "specificato il percorso del rapporto.")});
            QCOMPARE(QApplication::focusWidget(), wizard->Text1[0]);
            // A report that is not to be created needs no folder, so the same forward click now
            // succeeds.
            QTest::mouseClick(wizard->Check1, Qt::LeftButton); // ticked: not tested
            QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        }
        QCOMPARE(wizard->CurrentPage(), 7);
        // Pages 3 to 6 edit the report kinds 0 to 3. The position in the list is looked up, since
        // it need not equal the kind.
        for (int kind = 0; kind < 4; ++kind)
            QVERIFY(m_reports.Outputs[FindReportOutput(m_reports, kind)].DoNotCreate);
        delete wizard;
    }

    void reportNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a/b") << QStringLiteral("a/b") << true;
        QTest::newRow("..") << QStringLiteral("..") << true;
        QTest::newRow("../x") << QStringLiteral("../x") << true;
        // The backslash is refused like the slash, although it is an ordinary character in a Linux
        // file name.
        QTest::newRow("a\\b") << QStringLiteral("a\\b") << true;
        // Dots at either end are allowed; only a name that is or contains a path is refused.
        QTest::newRow(".Nome.") << QStringLiteral(".Nome.") << false;
    }
    void reportNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QPointer<WizardBeginTestFrm> wizard = open({4});
        wizard->Text1[1]->setFocus();
        wizard->Text1[1]->selectAll();
        QTest::keyClicks(wizard->Text1[1], name);
        // The name goes into the report list with each key, before any check. A refused name is
        // therefore already stored, and the forward check is what keeps the user from going on
        // with it.
        QCOMPARE(m_reports.Outputs[FindReportOutput(m_reports, 1)].FileName, name);
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        if (refused) {
            QCOMPARE((*m_messages)->texts(),
                     QStringList {QStringLiteral("Impossibile continuare: il nome del rapporto "
                                                 "non deve contenere un percorso.")});
            QCOMPARE(QApplication::focusWidget(), wizard->Text1[1]);
            QCOMPARE(wizard->CurrentPage(), 4);
        } else {
            QVERIFY((*m_messages)->shown.isEmpty());
            QCOMPARE(wizard->CurrentPage(), 7);
        }
        delete wizard;
    }

    void lockedBoxIsGreyAndSkipped()
    {
        // Locks the folder of kind 0 alone, while its name stays editable, so the two boxes on
        // page 3 can be compared.
        m_questionnaire.ReportSettings.KindSettings[0].FolderEditable = false;
        QPointer<WizardBeginTestFrm> wizard = open({3});
        QLineEdit *folder = wizard->Text1[0];
        QVERIFY(folder->isReadOnly());
        QCOMPARE(folder->palette().color(QPalette::Base), QColor(0xc0, 0xc0, 0xc0));
        QVERIFY(wizard->Command5[0]->isHidden());
        // Button 0 chooses the folder and is hidden along with the right to change it; button 1
        // asks for the name and stays.
        QVERIFY(!wizard->Command5[1]->isHidden());
        QCOMPARE(folder->text(), QStringLiteral("/home/prova/Questionari"));
        // The name box has the focus; Tab from the check box never lands on the folder.
        QCOMPARE(QApplication::focusWidget(), wizard->Text1[1]);
        // Eight steps carry the focus well past the page's few controls, so the folder would be
        // met if it were still in the tab order. Being read-only does not by itself take a line
        // edit out of it.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != folder);
        }
        delete wizard;
    }

    // The report pages use the same controls for every kind, so the tick and the enabled state
    // have to be reloaded on each page change. Kind 0 is ticked, kind 1 must show unticked, and
    // going back must show kind 0 ticked again.
    void tickSurvivesPages()
    {
        QPointer<WizardBeginTestFrm> wizard = open({3, 4});
        QTest::mouseClick(wizard->Check1, Qt::LeftButton);
        // The tick is stored at the click and does not wait for the page to be left.
        QVERIFY(m_reports.Outputs[FindReportOutput(m_reports, 0)].DoNotCreate);
        QVERIFY(!wizard->Text1[0]->isEnabled());
        QVERIFY(!wizard->Text1[1]->isEnabled());
        QVERIFY(!wizard->Command5[0]->isEnabled());
        QCOMPARE(wizard->Label1[8]->palette().color(QPalette::WindowText), QColor(Qt::darkGray));
        QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        QCOMPARE(wizard->CurrentPage(), 4);
        QVERIFY(!wizard->Check1->isChecked());
        QVERIFY(wizard->Text1[0]->isEnabled());
        QCOMPARE(wizard->Label1[8]->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!m_reports.Outputs[FindReportOutput(m_reports, 1)].DoNotCreate);
        QTest::mouseClick(wizard->Command3, Qt::LeftButton);
        QCOMPARE(wizard->CurrentPage(), 3);
        QVERIFY(wizard->Check1->isChecked());
        QVERIFY(!wizard->Text1[0]->isEnabled());
        delete wizard;
    }

    void editsStayAfterCancel()
    {
        QPointer<WizardBeginTestFrm> wizard = open({3});
        QLineEdit *name = wizard->Text1[1];
        name->setFocus();
        // Entering the box selects its text, so the keys below replace the default name instead of
        // being added to it.
        QVERIFY(name->hasSelectedText()); // its text selected on entry
        QTest::keyClicks(name, QStringLiteral("mio"));
        QCOMPARE(m_reports.Outputs[1].FileName, QStringLiteral("mio"));
        // Enter in a box moves to the next field.
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != name);
        QCOMPARE(wizard->CurrentPage(), 3);
        QTest::mouseClick(wizard->Command2, Qt::LeftButton);
        // Has to be read before the deferred delete is carried out, as the wizard no longer exists
        // afterwards.
        QVERIFY(!wizard->OkPressed());
        flushDeletes();
        QVERIFY(wizard.isNull());
        // Cancelling does not take back what was typed: the report list was changed key by key and
        // keeps the name after the wizard has gone.
        QCOMPARE(m_reports.Outputs[1].FileName, QStringLiteral("mio"));
    }

    void folderPickerAndNameBox()
    {
        // Answers the folder dialog from a queue and notes each request. It has to exist before
        // the button is clicked, or a real dialog would wait for the user.
        ScriptedDialogs dialogs;
        dialogs->folderAnswers.enqueue(QStringLiteral("/tmp/rapporti"));
        (*m_messages)->inputs.enqueue(QStringLiteral("nuovo.qor"));
        (*m_messages)->inputs.enqueue(QString()); // empty: nothing changes
        QPointer<WizardBeginTestFrm> wizard = open({3});
        QTest::mouseClick(wizard->Command5[0], Qt::LeftButton);
        QCOMPARE(dialogs->folderRequests.size(), 1);
        QCOMPARE(dialogs->folderRequests[0].first,
                 QStringLiteral("\rSeleziona la cartella nella quale creare il file di rapporto:"));
        // The dialog starts from the folder currently in the box, here the questionnaire's own.
        QCOMPARE(dialogs->folderRequests[0].second, QStringLiteral("/home/prova/Questionari"));
        QCOMPARE(m_reports.Outputs[1].Folder, QStringLiteral("/tmp/rapporti"));
        QTest::mouseClick(wizard->Command5[1], Qt::LeftButton);
        QCOMPARE((*m_messages)->inputsShown.size(), 1);
        QCOMPARE((*m_messages)->inputsShown[0].prompt,
                 QStringLiteral("Inserisci il nome del file di rapporto (senza percorso):"));
        QCOMPARE((*m_messages)->inputsShown[0].title, QStringLiteral("Nome file..."));
        QCOMPARE(m_reports.Outputs[1].FileName, QStringLiteral("nuovo.qor"));
        // The second input answer is empty, as after a cancelled box, and must leave the name from
        // the first one standing.
        QTest::mouseClick(wizard->Command5[1], Qt::LeftButton);
        QCOMPARE(m_reports.Outputs[1].FileName, QStringLiteral("nuovo.qor"));
        delete wizard;
    }

    void cancelEscAndCloseBox_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Annulla") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    // The three ways of giving up must end alike: not accepted, no result numbers, and a wizard
    // that deletes itself.
    void cancelEscAndCloseBox()
    {
        QFETCH(int, how);
        // The list holds just page 0, so the wizard opens on the message page.
        QPointer<WizardBeginTestFrm> wizard = open({7 - 7});
        if (how == 0)
            QTest::mouseClick(wizard->Command2, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(wizard, Qt::Key_Escape);
        else
            wizard->close();
        // At this point the wizard is closed but the object still exists; it goes only with
        // flushDeletes, which is why its results are read in between.
        QVERIFY(wizard->isUnloaded());
        QVERIFY(!wizard->OkPressed());
        QCOMPARE(wizard->NumQuestions(), 0);
        flushDeletes();
        QVERIFY(wizard.isNull());
    }

    void messagePage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rtf") << QStringLiteral("{\\rtf1 Benvenuti {\\b qui}}")
                             << QStringLiteral("Benvenuti qui");
        // A text that does not start as RTF is shown literally: the angle brackets must appear as
        // characters and not be taken for HTML.
        QTest::newRow("plain") << QStringLiteral("Solo testo <b>x</b>")
                               << QStringLiteral("Solo testo <b>x</b>");
    }
    void messagePage()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        m_questionnaire.QuestionnaireTexts.Messages[StartMessageIndex] = message;
        RecordingMenus menus;
        // The recorder is a local object, so the former menus are kept here and put back at the
        // end; otherwise the application would go on pointing at a recorder that no longer exists.
        SharedPopupMenus *previous = setAppSharedPopupMenus(&menus);
        QPointer<WizardBeginTestFrm> wizard = open({0});
        QCOMPARE(wizard->TXTextControl1->document()->Text().trimmed(), shown);
        QCOMPARE(menus.targets.value(0), wizard->TXTextControl1);
        QCOMPARE(QApplication::focusWidget(), wizard->Command1);
        QVERIFY(wizard->Command1->isDefault());
        QTest::mouseClick(wizard->CSCmdBtn1, Qt::LeftButton);
        // The order is part of the check: the caption and the active form have to be set before
        // the popup, since a menu already open would not show them in time.
        QCOMPARE(menus.log,
                 (QStringList {QStringLiteral("&Copia"), QStringLiteral("form 0"),
                               QStringLiteral("popup")}));
        // The menu opens 40 twips to the left of the button and 40 below its lower edge, converted
        // to pixels and then to screen coordinates, as a popup is placed on the screen and not in
        // the wizard.
        const QPoint expected = wizard->mapToGlobal(
            QPoint(wizard->CSCmdBtn1->x() - twipsToPixels(40),
                   wizard->CSCmdBtn1->y() + wizard->CSCmdBtn1->height() + twipsToPixels(40)));
        QCOMPARE(menus.popupAt, expected);
        QCOMPARE(wizard->CSCmdBtn1->state(), 1);
        // Enter goes forward from the message page.
        QTest::keyClick(wizard->Command1, Qt::Key_Return);
        QCOMPARE(wizard->CurrentPage(), 7);
        delete wizard;
        // Deleting the wizard must withdraw its control, or the shared menu would keep a pointer
        // to a deleted one. The recorder is still installed at this moment, so it receives that
        // call.
        QCOMPARE(menus.targets.value(0), nullptr);
        setAppSharedPopupMenus(previous);
    }
};

// Creates the QApplication the widgets need and runs every private slot, with init and cleanup
// around each data row.
QTEST_MAIN(tst_WizardBeginTest)
#include "tst_wizardbegintest.moc"
