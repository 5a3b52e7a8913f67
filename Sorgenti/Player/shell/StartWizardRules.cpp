/*
 * Decides the start wizard's page order, input checks, option layout, key handling and results
 * from plain values, touching no window and keeping no state between calls. A step forward or back
 * walks pages 0 to 6 through one shared test of what is offered. The page checks return the first
 * failure with its message and focus target, or nullopt when the page may be left. The settings -2
 * and -3 steer both the layout and the results, so the two have to agree on them.
 */
#include "StartWizardRules.h"

#include "core/NumericValue.h"

#include <Qt>

#include <climits>

bool WizardPageOffered(const StartWizardPages &pages, int page)
{
    switch (page) {
    case 0:
        return pages.ShowMessage;
    case 1:
        return pages.ShowUserData;
    case 2:
        return pages.ShowOptions;
    case 3:
        return pages.ShowReportDefault;
    case 4:
        return pages.ShowReportText;
    case 5:
        return pages.ShowReportTabText;
    case 6:
        return pages.ShowReportHtml;
    default:
        return false;
    }
}

int NextWizardPage(const StartWizardPages &pages, int page)
{
    // Starting from -1 tries page 0 first. With pages 2 and 6 offered, a step from 2 tries 3, 4
    // and 5 and returns 6; from 6 the loop does not run and the ready page comes back.
    for (int k = qMax(0, page + 1); k <= 6; ++k) {
        if (WizardPageOffered(pages, k))
            return k;
    }
    return WizardReadyPage;
}

int PreviousWizardPage(const StartWizardPages &pages, int page)
{
    // From the ready page the walk starts at 6. From 0 or -1 the loop does not run, so asking
    // again after the first page gives -1 once more.
    for (int k = qMin(6, page - 1); k >= 0; --k) {
        if (WizardPageOffered(pages, k))
            return k;
    }
    return -1;
}

QString WizardPageTitle(int page)
{
    switch (page) {
    case 0:
        return QStringLiteral("Messaggio");
    case 1:
        return QStringLiteral("Dati");
    case 2:
        return QStringLiteral("Opzioni");
    case 3:
        return QStringLiteral("Rapporto");
    case 4:
        return QStringLiteral("Rapporto (testo)");
    case 5:
        return QStringLiteral("Rapporto (testo delimitato)");
    case 6:
        return QStringLiteral("Rapporto (html)");
    case 7:
        return QStringLiteral("Inizia");
    default:
        return {};
    }
}

std::optional<WizardCheckFailure> CheckUserDataPage(const BoundedArray<UserDataField> &fields,
                                                    const QStringList &values)
{
    for (int i = 1; i <= fields.upper(); ++i) {
        // value() gives an empty string past the end of the list, so a required field without a
        // value fails as well. Blanks are not trimmed: a text of one space passes.
        const QString text = values.value(i - 1);
        if (text.isEmpty() && fields[i].Required) {
            return WizardCheckFailure {
                QStringLiteral("Impossibile continuare: non è stato specificato un valore per il "
                               "dato \"%1\".")
                    .arg(fields[i].Name),
                WizardFocus::GridCell, i};
        }
    }
    return std::nullopt;
}

int WizardBoxNumber(const QString &text)
{
    // Leading blanks, then the leading digits; a sign or anything else ends the number.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // The limit is tested after each digit, so value is at most INT_MAX before it is
        // multiplied and qint64 has room. "  12a" gives 12; "-5" and an empty text give 0.
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

std::optional<WizardCheckFailure> CheckOptionsPage(const OptionsPageState &state, int questionCount)
{
    // The first entry needs no check. An empty text reads as 0 and fails the lower bound.
    if (state.questionsShown && !state.questionsFirstEntry) {
        const int number = WizardBoxNumber(state.questionsText);
        if (number < 1 || number > questionCount) {
            return WizardCheckFailure {
                QStringLiteral("Impossibile continuare: il numero di domande da utilizzare deve "
                               "essere compreso tra 1 e %1.")
                    .arg(questionCount),
                WizardFocus::QuestionsBox};
        }
    }
    if (state.selectionShown && state.selectionEntry < 0) {
        return WizardCheckFailure {QStringLiteral("Impossibile continuare: è necessario "
                                                  "selezionare le domande da utilizzare."),
                                   WizardFocus::SelectionList};
    }
    return std::nullopt;
}

namespace {

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

bool ReportNameHoldsPath(const QString &name)
{
    // Blanks around the two dot names are ignored, so " .. " counts as a path, while "..a" passes.
    // The character test below reads the untrimmed name.
    const QString trimmed = trimSpaces(name);
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return true;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

std::optional<WizardCheckFailure> CheckReportPage(const ReportPageState &state)
{
    // A disabled box is not checked, which lets a report that is not to be created through with
    // blank boxes.
    if (state.folderEnabled && trimSpaces(state.folder).isEmpty()) {
        return WizardCheckFailure {QStringLiteral("Impossibile continuare: non è stato "
                                                  "specificato il percorso del rapporto."),
                                   WizardFocus::FolderBox};
    }
    if (state.nameEnabled && trimSpaces(state.name).isEmpty()) {
        return WizardCheckFailure {QStringLiteral("Impossibile continuare: non è stato "
                                                  "specificato il nome del rapporto."),
                                   WizardFocus::NameBox};
    }
    // The respondent names the file only: the report stays in its folder.
    if (state.nameEnabled && !state.nameLocked && ReportNameHoldsPath(state.name)) {
        return WizardCheckFailure {QStringLiteral("Impossibile continuare: il nome del rapporto "
                                                  "non deve contenere un percorso."),
                                   WizardFocus::NameBox};
    }
    return std::nullopt;
}

int WizardNumQuestions(qint16 questionsToPresent, const OptionsPageState &state, int selectionIndex,
                       int questionCount)
{
    // One number carries two meanings: a count of questions for -2, an index into Selections for a
    // chosen entry. The caller needs the setting to read it.
    if (questionsToPresent == -2)
        return state.questionsFirstEntry ? questionCount : WizardBoxNumber(state.questionsText);
    if (state.selectionEntry >= 0)
        return selectionIndex;
    return 0;
}

int WizardLimitChoice(qint16 setting, bool firstEntry, const QString &boxText)
{
    if (setting != -2)
        return 0;
    return firstEntry ? -1 : WizardBoxNumber(boxText);
}

OptionsLayout LayOutOptionsPage(qint16 questionsToPresent, qint16 maxErrors, qint16 maxHints)
{
    OptionsLayout layout;
    // y is the label top of the next free row. Settings -3, -2, -2 give labels at 840, 1240 and
    // 1640 with boxes at 800, 1200 and 1600; with the hints alone their row moves up to 840.
    int y = 840;
    if (questionsToPresent == -2 || questionsToPresent == -3) {
        layout.questions = {true, 840, 800};
        layout.selectionList = questionsToPresent == -3;
        y = 1240;
    }
    if (maxErrors == -2) {
        layout.errors = {true, y, y - 40};
        y += 400;
    }
    if (maxHints == -2)
        layout.hints = {true, y, y - 40};
    return layout;
}

QList<OfferedSelection> OfferedSelections(const BoundedArray<Selection> &selections)
{
    QList<OfferedSelection> offered;
    for (int i = 0; i <= selections.upper(); ++i) {
        // Skipped records leave gaps, so the index is stored with the name: with 0 unnamed, 1 "A",
        // 2 hidden and 3 "B", the result is A with 1 and B with 3.
        if (!selections[i].Name.isEmpty() && selections[i].Hidden == 0)
            offered.append({selections[i].Name, i});
    }
    return offered;
}

QStringList QuestionsBoxEntries()
{
    QStringList entries {QStringLiteral("Tutte")};
    for (int n = 5; n <= 50; n += 5)
        entries.append(QString::number(n));
    return entries;
}

QStringList LimitBoxEntries()
{
    QStringList entries {QStringLiteral("Illimitati")};
    for (int n = 1; n <= 25; ++n)
        entries.append(QString::number(n));
    return entries;
}

OptionKey FilterOptionKey(int key, const QString &text, const QString &boxText,
                          const QString &firstEntry, bool hasSelection,
                          Qt::KeyboardModifiers modifiers)
{
    // Enter is answered as Tab before the other tests, so the caller can move the focus on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return OptionKey::Tab;
    // Keys that type no character (moves, Delete, Tab, Esc) are the box's own.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Tab
        || key == Qt::Key_Backtab || key == Qt::Key_Escape || text.isEmpty())
        return OptionKey::Take;
    // Ctrl+A, Ctrl+C and the like, which type a control character if anything.
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        || (text.size() == 1 && text.at(0) < u' '))
        return OptionKey::Take;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return OptionKey::Beep;
    }
    // Text that will be typed over counts as length 0. "123" with a pasted "456" would reach 6 and
    // beeps; the same paste over "Tutte" counts 3 and is taken.
    const qsizetype kept = boxText == firstEntry || hasSelection ? 0 : boxText.size();
    if (kept + text.size() > 5)
        return OptionKey::Beep;
    return OptionKey::Take;
}

QString UserDataLabel(const QString &name)
{
    return name.endsWith(u':') ? name : name + u':';
}

GridCellType UserDataCellType(const UserDataField &field)
{
    switch (field.FieldType) {
    case 0:
        return field.LimitsOn ? GridCellType::integer(field.MinValue, field.MaxValue)
                              : GridCellType::integer(-9999999, 9999999);
    case 1:
        return GridCellType::decimal();
    case 2:
        return GridCellType::text(field.MaxLength);
    case 3:
        return GridCellType::text(2500);
    case 4:
        return GridCellType::masked(field.MaskOrItems);
    case 5:
        return GridCellType::date(QDate(1900, 1, 1));
    case 6:
        return GridCellType::time();
    case 7: {
        // The list begins with an empty entry, then the items in their stored order.
        QStringList items {QString()};
        // Splitting an empty string would add a second empty entry. "a;b" gives three entries:
        // empty, a, b.
        if (!field.MaskOrItems.isEmpty())
            items.append(field.MaskOrItems.split(u';'));
        return GridCellType::list(items);
    }
    default:
        return {};
    }
}

bool UserDataDefaultIsDisplayText(qint16 fieldType)
{
    return fieldType == 4 || fieldType == 5 || fieldType == 6;
}

UserDataColumns UserDataColumnWidths(int longestLabelTwips)
{
    // The two widths share 4680 twips, with 45 added to the label as a margin: a text of 1500
    // gives 1545 and 3135.
    const int label = longestLabelTwips + 45;
    return {label, 4680 - label};
}
