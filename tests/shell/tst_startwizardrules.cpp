// The start wizard's rules without its window: the page walk, the forward checks, what is
// handed back, the option rows, the option boxes' key filter and the data grid's cells.

#include "shell/StartWizardRules.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// Turns page numbers into the flags the walk functions read. A number is used directly as an array
// index, so it must lie between 0 and 6; the ready page, 7, has no flag and would index past the
// end. Repeating a number changes nothing.
StartWizardPages pagesFrom(const QList<int> &offered)
{
    StartWizardPages pages;
    // The order of these pointers is the page numbering: {0, 6} sets ShowMessage and
    // ShowReportHtml. Reordering them would make the walk tests offer the wrong pages.
    bool *flags[] = {&pages.ShowMessage,       &pages.ShowUserData,   &pages.ShowOptions,
                     &pages.ShowReportDefault, &pages.ShowReportText, &pages.ShowReportTabText,
                     &pages.ShowReportHtml};
    for (int page : offered)
        *flags[page] = true;
    return pages;
}

// Sets just the name, type and required mark. Limits, lengths and item lists keep the defaults of
// UserDataField, and cellTypes fills them in where it needs them.
UserDataField field(const QString &name, qint16 type, bool required = false)
{
    UserDataField f;
    f.Name = name;
    f.FieldType = type;
    f.Required = required;
    return f;
}

} // namespace

// Calls the rule functions directly with hand-built state and compares the returned values, so no
// wizard window takes part. Qt Test pairs a slot with the table of the same name plus "_data" and
// runs it once per row, which means the column names and types in a table must match the QFETCH
// lines of its partner.
class tst_StartWizardRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first test.
    void initTestCase() { prepareTestEnvironment(); }

    // The forward column ends in 7 in each row although 7 is not among the offered pages: the
    // ready page needs no flag.
    void pageWalk_data()
    {
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<QList<int>>("forward");
        QTest::newRow("user data") << QList<int> {1} << QList<int> {1, 7};
        QTest::newRow("message, html") << QList<int> {0, 6} << QList<int> {0, 6, 7};
        QTest::newRow("every page")
            << QList<int> {0, 1, 2, 3, 4, 5, 6} << QList<int> {0, 1, 2, 3, 4, 5, 6, 7};
        // Pages 0 to 3 are off here, so the first step has to skip a run of pages rather than land
        // on page 0.
        QTest::newRow("reports") << QList<int> {4, 5} << QList<int> {4, 5, 7};
    }
    void pageWalk()
    {
        QFETCH(QList<int>, offered);
        QFETCH(QList<int>, forward);
        const StartWizardPages pages = pagesFrom(offered);
        QList<int> walked;
        // Starting from -1 asks for the first offered page. The loop has no condition of its own
        // and stops at the ready page, so a NextWizardPage that never returned it would hang the
        // test. For {0, 6} the steps are -1, 0, 6, 7.
        for (int page = NextWizardPage(pages, -1);; page = NextWizardPage(pages, page)) {
            walked.append(page);
            if (page == WizardReadyPage)
                break;
        }
        QCOMPARE(walked, forward);
        // Back from the ready page walks the same pages down and ends before the first.
        QList<int> back;
        // A negative result means there is no earlier page. Prepending puts the downward walk back
        // into ascending order: from 7, the pages 6 and 0 become {0, 6}.
        for (int page = PreviousWizardPage(pages, WizardReadyPage); page >= 0;
             page = PreviousWizardPage(pages, page))
            back.prepend(page);
        // The expected list drops its last entry because the walk starts on the ready page and
        // does not record it.
        QCOMPARE(back, forward.mid(0, forward.size() - 1));
    }

    void titles()
    {
        const QStringList expected {
            QStringLiteral("Messaggio"),        QStringLiteral("Dati"),
            QStringLiteral("Opzioni"),          QStringLiteral("Rapporto"),
            QStringLiteral("Rapporto (testo)"), QStringLiteral("Rapporto (testo delimitato)"),
            QStringLiteral("Rapporto (html)"),  QStringLiteral("Inizia")};
        for (int page = 0; page < 8; ++page)
            QCOMPARE(WizardPageTitle(page), expected.at(page));
        // Numbers just outside 0 to 7, on either side, must give an empty title instead of reading
        // past the known ones.
        QVERIFY(WizardPageTitle(8).isEmpty());
        QVERIFY(WizardPageTitle(-1).isEmpty());
    }

    // The failingRow column counts from 1, with 0 meaning that the page passes. The named column
    // is the field name expected inside the message.
    void userDataCheck_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("failingRow");
        QTest::addColumn<QString>("named");
        // Two required fields are empty here, and the upper one is reported.
        QTest::newRow("both empty")
            << QStringList {QString(), QString(), QString()} << 1 << QStringLiteral("Cognome");
        // Row 2 is empty as well but not required, so the check passes over it and stops at row 3.
        QTest::newRow("upper filled") << QStringList {QStringLiteral("Rossi"), QString(), QString()}
                                      << 3 << QStringLiteral("Età");
        // A single space counts as a value, unlike on the report page, where a blank folder or
        // name is refused.
        QTest::newRow("a space passes")
            << QStringList {QStringLiteral(" "), QString(), QStringLiteral(" ")} << 0 << QString();
    }
    void userDataCheck()
    {
        QFETCH(QStringList, values);
        QFETCH(int, failingRow);
        QFETCH(QString, named);
        // The fields are numbered 1 to 3 while the list of values starts at 0, so values.at(0)
        // belongs to fields[1]. The failing row follows the numbering of the fields.
        BoundedArray<UserDataField> fields(1, 3);
        fields[1] = field(QStringLiteral("Cognome"), 2, true);
        fields[2] = field(QStringLiteral("Nota"), 2, false);
        fields[3] = field(QStringLiteral("Età"), 0, true);
        const auto failure = CheckUserDataPage(fields, values);
        QCOMPARE(failure.has_value(), failingRow > 0);
        // The passing row ends here, since the comparisons below read through the optional and
        // need it to hold a failure.
        if (!failure)
            return;
        QCOMPARE(failure->focus, WizardFocus::GridCell);
        QCOMPARE(failure->row, failingRow);
        QCOMPARE(failure->message,
                 QStringLiteral("Impossibile continuare: non è stato specificato un valore per "
                                "il dato \"%1\".")
                     .arg(named));
    }

    void optionsCheck_data()
    {
        QTest::addColumn<bool>("firstEntry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fails");
        // The first entry passes by its flag, although its text is not a number.
        QTest::newRow("Tutte") << true << QStringLiteral("Tutte") << false;
        QTest::newRow("50 of 30") << false << QStringLiteral("50") << true;
        QTest::newRow("30 of 30") << false << QStringLiteral("30") << false;
        QTest::newRow("1") << false << QStringLiteral("1") << false;
        QTest::newRow("0") << false << QStringLiteral("0") << true;
        QTest::newRow("empty") << false << QString() << true;
        QTest::newRow("leading blanks") << false << QStringLiteral("  7") << false;
        // The number is too large for a 32-bit int. It must be refused like any other value above
        // 30, not cut down to something that might fall in range.
        QTest::newRow("huge never wraps") << false << QStringLiteral("99999999999999") << true;
    }
    void optionsCheck()
    {
        QFETCH(bool, firstEntry);
        QFETCH(QString, text);
        QFETCH(bool, fails);
        OptionsPageState state;
        state.questionsShown = true;
        state.questionsFirstEntry = firstEntry;
        state.questionsText = text;
        // The 30 is the upper bound of the accepted range, and it also appears in the message.
        const auto failure = CheckOptionsPage(state, 30);
        QCOMPARE(failure.has_value(), fails);
        if (failure) {
            QCOMPARE(failure->focus, WizardFocus::QuestionsBox);
            QCOMPARE(failure->message,
                     QStringLiteral("Impossibile continuare: il numero di domande da utilizzare "
                                    "deve essere compreso tra 1 e 30."));
        }
    }

    void selectionCheck()
    {
        OptionsPageState state;
        state.questionsShown = false;
        state.selectionShown = true;
        // The selectionEntry member is left at its default, which has to count as nothing chosen.
        auto failure = CheckOptionsPage(state, 30);
        QVERIFY(failure);
        QCOMPARE(failure->focus, WizardFocus::SelectionList);
        QCOMPARE(failure->message,
                 QStringLiteral("Impossibile continuare: è necessario "
                                "selezionare le domande da utilizzare."));
        // Entry 0 is the first in the list and a valid choice, so the check cannot treat zero as
        // "none".
        state.selectionEntry = 0;
        QVERIFY(!CheckOptionsPage(state, 30));
    }

    void reportCheck_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        const QString noFolder = QStringLiteral(
            "Impossibile continuare: non è stato specificato il percorso del rapporto.");
        const QString noName = QStringLiteral(
            "Impossibile continuare: non è stato specificato il nome del rapporto.");
        const QString path = QStringLiteral(
            "Impossibile continuare: il nome del rapporto non deve contenere un percorso.");
        // The focus targets pass through the table as plain ints, so reportCheck casts the
        // returned focus before comparing.
        const int folderBox = int(WizardFocus::FolderBox);
        const int nameBox = int(WizardFocus::NameBox);
        const int none = int(WizardFocus::None);
        QTest::newRow("empty folder")
            << QString() << QStringLiteral("r") << true << folderBox << noFolder;
        QTest::newRow("blank folder")
            << QStringLiteral("   ") << QStringLiteral("r") << true << folderBox << noFolder;
        QTest::newRow("blank name")
            << QStringLiteral("/tmp") << QStringLiteral("  ") << true << nameBox << noName;
        // With enabled false, both boxes are empty and the page still passes: disabled boxes are
        // not checked.
        QTest::newRow("ticked") << QString() << QString() << false << none << QString();
        QTest::newRow("a/b") << QStringLiteral("/tmp") << QStringLiteral("a/b") << true << nameBox
                             << path;
        // The names ".." and "." contain no separator, yet they refer to folders and get the same
        // message as a path.
        QTest::newRow("..") << QStringLiteral("/tmp") << QStringLiteral("..") << true << nameBox
                            << path;
        QTest::newRow(".") << QStringLiteral("/tmp") << QStringLiteral(".") << true << nameBox
                           << path;
        QTest::newRow("../x") << QStringLiteral("/tmp") << QStringLiteral("../x") << true << nameBox
                              << path;
        // A backslash is refused as a separator even beside a folder written with forward slashes.
        QTest::newRow("a\\b") << QStringLiteral("/tmp") << QStringLiteral("a\\b") << true << nameBox
                              << path;
        QTest::newRow("tab") << QStringLiteral("/tmp") << QStringLiteral("a\tb") << true << nameBox
                             << path;
        // Dots at the ends of a longer name are accepted; the refusal above is for a name that
        // consists of dots alone.
        QTest::newRow(".Nome.") << QStringLiteral("/tmp") << QStringLiteral(".Nome.") << true
                                << none << QString();
        QTest::newRow("plain") << QStringLiteral("/tmp") << QStringLiteral("rapporto.txt") << true
                               << none << QString();
    }
    void reportCheck()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        QFETCH(int, focus);
        QFETCH(QString, message);
        // The values are positional. The enabled flag goes in twice, once ahead of the folder and
        // once for the name, and the false between them leaves the name unlocked.
        ReportPageState state {enabled, folder, enabled, false, name};
        const auto failure = CheckReportPage(state);
        QCOMPARE(failure.has_value(), focus != int(WizardFocus::None));
        if (failure) {
            QCOMPARE(int(failure->focus), focus);
            QCOMPARE(failure->message, message);
        }
    }

    void lockedAuthorNameIsNotJudged()
    {
        // A name the respondent cannot edit is the author's, whatever it holds.
        ReportPageState state {true, QStringLiteral("/tmp"), true, true, QStringLiteral("a/b")};
        // The name "a/b" fails in reportCheck; the fourth value, true here, is what lets it pass.
        QVERIFY(!CheckReportPage(state));
    }

    void storedResults()
    {
        OptionsPageState state;
        state.questionsShown = true;
        state.questionsFirstEntry = true;
        // The first argument picks the source of the result: -2 reads the questions box, -3 the
        // selection list. The first entry of the box stands for all 30 questions.
        QCOMPARE(WizardNumQuestions(-2, state, -1, 30), 30);
        state.questionsFirstEntry = false;
        state.questionsText = QStringLiteral("7");
        QCOMPARE(WizardNumQuestions(-2, state, -1, 30), 7);
        // A selection hands back its Selections index, not a count.
        OptionsPageState selection;
        selection.selectionShown = true;
        selection.selectionEntry = 1;
        // The result is the third argument, 2, and not the list position 1. The two differ once a
        // hidden selection is left out of the list, as offeredSelections shows.
        QCOMPARE(WizardNumQuestions(-3, selection, 2, 30), 2);
        selection.selectionEntry = -1;
        // With no entry chosen the result is 0, even though an index of 2 is passed in.
        QCOMPARE(WizardNumQuestions(-3, selection, 2, 30), 0);
        // With -1 the box is not consulted: the state still holds "7", and the result is 0.
        QCOMPARE(WizardNumQuestions(-1, state, -1, 30), 0);

        // The first entry means no limit and is stored as -1, which keeps it apart from the 0
        // given for an empty box.
        QCOMPARE(WizardLimitChoice(-2, true, QStringLiteral("Illimitati")), -1);
        QCOMPARE(WizardLimitChoice(-2, false, QString()), 0);
        QCOMPARE(WizardLimitChoice(-2, false, QStringLiteral("99999")), 99999);
        // A setting other than -2 ignores the box, so the typed "5" is not returned.
        QCOMPARE(WizardLimitChoice(3, false, QStringLiteral("5")), 0);
    }

    void optionRows_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("hints");
        QTest::addColumn<QList<int>>("labelTops"); // questions, errors, hints; 0 hidden
        QTest::newRow("hints alone") << -1 << 0 << -2 << QList<int> {0, 0, 840};
        QTest::newRow("all three") << -2 << -2 << -2 << QList<int> {840, 1240, 1640};
        // The errors value 5 is not a choice left to the user, so its row is hidden and the hints
        // row moves up to 1240. Visible rows start at 840 and follow each other at steps of 400.
        QTest::newRow("selection and hints") << -3 << 5 << -2 << QList<int> {840, 0, 1240};
        QTest::newRow("errors alone") << -1 << -2 << -1 << QList<int> {0, 840, 0};
        QTest::newRow("none") << -1 << -1 << -1 << QList<int> {0, 0, 0};
    }
    void optionRows()
    {
        QFETCH(int, questions);
        QFETCH(int, errors);
        QFETCH(int, hints);
        QFETCH(QList<int>, labelTops);
        const OptionsLayout layout = LayOutOptionsPage(questions, errors, hints);
        const OptionRow rows[] = {layout.questions, layout.errors, layout.hints};
        for (int i = 0; i < 3; ++i) {
            // A label top of 0 in the table marks a hidden row, whose positions are then not
            // compared.
            QCOMPARE(rows[i].shown, labelTops.at(i) != 0);
            if (rows[i].shown) {
                QCOMPARE(rows[i].labelTop, labelTops.at(i));
                QCOMPARE(rows[i].boxTop, labelTops.at(i) - 40);
            }
        }
        // The value -3 shows the questions row with the list of selections in it, while -2 shows
        // the same row without that list.
        QCOMPARE(layout.selectionList, questions == -3);
    }

    void offeredSelections()
    {
        // Index 3 is a real slot that stays unnamed, and a slot without a name must not be
        // offered.
        BoundedArray<Selection> selections(0, 3);
        selections[0].Name = QStringLiteral("Prima");
        selections[1].Name = QStringLiteral("Nascosta");
        selections[1].Hidden = 1;
        selections[2].Name = QStringLiteral("Terza");
        // selections[3] has no name
        const QList<OfferedSelection> offered = OfferedSelections(selections);
        QCOMPARE(offered.size(), 2);
        QCOMPARE(offered[0].name, QStringLiteral("Prima"));
        QCOMPARE(offered[0].index, 0);
        QCOMPARE(offered[1].name, QStringLiteral("Terza"));
        // "Terza" is second in the offered list but keeps its array index 2, the value
        // WizardNumQuestions hands back.
        QCOMPARE(offered[1].index, 2);
        QCOMPARE(QuestionsBoxEntries().size(), 11);
        QCOMPARE(QuestionsBoxEntries().last(), QStringLiteral("50"));
        QCOMPARE(LimitBoxEntries().size(), 26);
        QCOMPARE(LimitBoxEntries().first(), QStringLiteral("Illimitati"));
    }

    // The key column may carry modifier bits added to the key code; keyFilter separates them
    // again.
    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("action");
        const int take = int(OptionKey::Take);
        const int beep = int(OptionKey::Beep);
        const int tab = int(OptionKey::Tab);
        QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("a") << QStringLiteral("12")
                                << false << beep;
        QTest::newRow("fifth digit")
            << int(Qt::Key_5) << QStringLiteral("5") << QStringLiteral("1234") << false << take;
        // Five digits are the limit, so "12345" plus one more is refused. In the next row the same
        // key is taken, because it replaces the selected text.
        QTest::newRow("sixth digit")
            << int(Qt::Key_6) << QStringLiteral("6") << QStringLiteral("12345") << false << beep;
        QTest::newRow("sixth digit over a selection")
            << int(Qt::Key_6) << QStringLiteral("6") << QStringLiteral("12345") << true << take;
        // "Tutte" is already five characters long, yet the digit is taken: the first entry's text
        // is replaced, not extended.
        QTest::newRow("digit over Tutte")
            << int(Qt::Key_7) << QStringLiteral("7") << QStringLiteral("Tutte") << false << take;
        // Backspace arrives as a control character, which must pass even when the box is full.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b")
                                   << QStringLiteral("12345") << false << take;
        QTest::newRow("enter") << int(Qt::Key_Return) << QStringLiteral("\r")
                               << QStringLiteral("12") << false << tab;
        QTest::newRow("minus") << int(Qt::Key_Minus) << QStringLiteral("-") << QString() << false
                               << beep;
        QTest::newRow("arrow") << int(Qt::Key_Left) << QString() << QStringLiteral("12") << false
                               << take;
        // The editing shortcuts, whatever they type.
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) + int(Qt::ControlModifier) << QStringLiteral("a")
                                << QStringLiteral("Tutte9") << false << take;
        // Here no modifier is set and the text is a control character, so that character alone has
        // to be enough for the key to pass.
        QTest::newRow("Ctrl+A as the X server types it")
            << int(Qt::Key_A) << QStringLiteral("\x01") << QStringLiteral("12") << false << take;
        // A paste types the clipboard's text.
        QTest::newRow("digits pasted over Tutte")
            << int(Qt::Key_V) << QStringLiteral("25") << QStringLiteral("Tutte") << false << take;
        // One character that is not a digit refuses the whole paste; the "2" is not kept.
        QTest::newRow("letters pasted")
            << int(Qt::Key_V) << QStringLiteral("2a") << QStringLiteral("1") << false << beep;
        // The lengths are added: two digits in the box and four pasted make six, one over the
        // limit.
        QTest::newRow("a paste beyond five digits")
            << int(Qt::Key_V) << QStringLiteral("1234") << QStringLiteral("12") << false << beep;
    }
    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, boxText);
        QFETCH(bool, selected);
        QFETCH(int, action);
        // Qt keeps modifiers in the high bits of a combined key value. The mask extracts them
        // here, and its complement leaves the bare key code for the call below.
        const Qt::KeyboardModifiers modifiers(key & Qt::KeyboardModifierMask);
        QCOMPARE(int(FilterOptionKey(key & ~Qt::KeyboardModifierMask, typed, boxText,
                                     QStringLiteral("Tutte"), selected, modifiers)),
                 action);
    }

    void labelsAndWidths()
    {
        QCOMPARE(UserDataLabel(QStringLiteral("Nome")), QStringLiteral("Nome:"));
        // A name that already ends in a colon does not get a second one.
        QCOMPARE(UserDataLabel(QStringLiteral("Nome:")), QStringLiteral("Nome:"));
        QCOMPARE(UserDataLabel(QString()), QStringLiteral(":"));
        const UserDataColumns columns = UserDataColumnWidths(1200);
        // A text width of 1200 gives a label column of 1245, and the value column takes the
        // remaining 3435 of 4680.
        QCOMPARE(columns.label, 1245);
        QCOMPARE(columns.value, 4680 - 1245);
    }

    void cellTypes()
    {
        // The same field is changed step by step below, so earlier settings such as LimitsOn and
        // MaxLength are still in force when a later type is tried.
        UserDataField f = field(QStringLiteral("n"), 0);
        // Without limits, a field of type 0 still gets a finite range.
        QCOMPARE(UserDataCellType(f).minimum, -9999999.0);
        QCOMPARE(UserDataCellType(f).maximum, 9999999.0);
        f.LimitsOn = true;
        f.MinValue = 18;
        f.MaxValue = 99;
        QCOMPARE(UserDataCellType(f).minimum, 18.0);
        QCOMPARE(UserDataCellType(f).maximum, 99.0);
        f.FieldType = 1; // the limits do not apply to decimals
        QCOMPARE(UserDataCellType(f).kind, GridCellKind::Decimal);
        f.FieldType = 2;
        f.MaxLength = 12;
        QCOMPARE(UserDataCellType(f).maxLength, 12);
        f.FieldType = 3;
        // MaxLength is still 12 from the step before, so type 3 takes its 2500 from elsewhere than
        // that member.
        QCOMPARE(UserDataCellType(f).maxLength, 2500);
        f.FieldType = 5;
        QCOMPARE(UserDataCellType(f).minimumDate, QDate(1900, 1, 1));
        f.FieldType = 7;
        f.MaskOrItems = QStringLiteral("a;b;c");
        // An empty entry comes first, so three items make a list of four and the cell can be left
        // without a choice. The outer parentheses keep the commas inside the braces from splitting
        // the macro's arguments.
        QCOMPARE(UserDataCellType(f).items,
                 (QStringList {QString(), QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("c")}));
        f.FieldType = 9;
        // A type number with no cell kind of its own falls back to the default kind.
        QCOMPARE(UserDataCellType(f).kind, GridCellKind::Default);
        // Walks types 0 to 9 and expects true for 4, 5 and 6 and false for the rest, including the
        // unknown 9.
        for (qint16 type = 0; type < 10; ++type)
            QCOMPARE(UserDataDefaultIsDisplayText(type), type >= 4 && type <= 6);
    }
};

// This macro creates a QCoreApplication, with no GUI or widget support, so the rules called above
// must not create widgets.
QTEST_GUILESS_MAIN(tst_StartWizardRules)
#include "tst_startwizardrules.moc"
