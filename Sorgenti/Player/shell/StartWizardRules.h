#pragma once

#include "CommandWindows.h"
#include "Platform/GridCells.h"
#include "core/BoundedArray.h"
#include "core/QuestionnaireRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The start wizard's rules, without windows: which pages follow which, what going forward
// checks, how the option rows are laid out, which keys the option boxes take, and what the
// wizard hands back. The window (WizardBeginTestFrm) applies them to its controls.

// Pages: 0 the start message, 1 the respondent's data, 2 the options, 3 to 6 the report of kind
// page - 3, 7 the ready page (always the last).
constexpr int WizardReadyPage = 7;

bool WizardPageOffered(const StartWizardPages &pages, int page);
// The first offered page after `page` among 0 to 6, else the ready page.
int NextWizardPage(const StartWizardPages &pages, int page);
// The last offered page before `page` among 6 down to 0, else -1.
int PreviousWizardPage(const StartWizardPages &pages, int page);
// The title drawn in the title band; empty for a number that is no page.
QString WizardPageTitle(int page);

// Where a failed check puts the focus.
enum class WizardFocus { None, GridCell, QuestionsBox, SelectionList, FolderBox, NameBox };

struct WizardCheckFailure
{
    QString message;
    WizardFocus focus = WizardFocus::None;
    int row = 0; // GridCell: the row (from 1) of the field
};

// The respondent's data: values[i - 1] is the text of the value cell of field i. The first
// required field whose text is exactly empty fails.
std::optional<WizardCheckFailure> CheckUserDataPage(const BoundedArray<UserDataField> &fields,
                                                    const QStringList &values);

// What the options page shows at the moment of the check.
struct OptionsPageState
{
    bool questionsShown = false;
    bool questionsFirstEntry = true; // "Tutte" is the selected entry
    QString questionsText;
    bool selectionShown = false;
    int selectionEntry = -1; // the selected entry of the selection list, -1 none
};

std::optional<WizardCheckFailure> CheckOptionsPage(const OptionsPageState &state,
                                                   int questionCount);

// What a report page shows at the moment of the check.
struct ReportPageState
{
    bool folderEnabled = true;
    QString folder;
    bool nameEnabled = true;
    bool nameLocked = false; // the author fixed the name
    QString name;
};

std::optional<WizardCheckFailure> CheckReportPage(const ReportPageState &state);

// True when a report name typed by the respondent would leave its folder: a separator ("/" or
// "\"), the names "." and "..", or a control character. Placeholders such as ".Nome." pass.
bool ReportNameHoldsPath(const QString &name);

// The number a box's text stands for: its leading digits (leading blanks skipped), 0 without
// any; a number beyond the int range is the int range's end, so it never wraps.
int WizardBoxNumber(const QString &text);

// The questions handed back: questionsToPresent -2 takes the questions box ("Tutte" the whole
// questionnaire), otherwise a chosen selection gives its Selections index; anything else 0.
int WizardNumQuestions(qint16 questionsToPresent, const OptionsPageState &state, int selectionIndex,
                       int questionCount);
// The hints or the wrong answers allowed handed back: a setting of -2 takes its box
// ("Illimitati" -1, empty 0); any other setting 0.
int WizardLimitChoice(qint16 setting, bool firstEntry, const QString &boxText);

// The option rows in twips: the shown rows keep their order and close up from 840 in steps of
// 400; a box stands 40 twips above its label.
struct OptionRow
{
    bool shown = false;
    int labelTop = 0;
    int boxTop = 0;
};

struct OptionsLayout
{
    OptionRow questions; // the questions box (-2) or the selection list (-3) in this row
    bool selectionList = false; // -3: the row holds the selection list
    OptionRow errors;
    OptionRow hints;
};

OptionsLayout LayOutOptionsPage(qint16 questionsToPresent, qint16 maxErrors, qint16 maxHints);

// The entries of the selection list: the named selections that are not hidden, in order, each
// with its index in Selections.
struct OfferedSelection
{
    QString name;
    int index = 0;
};

QList<OfferedSelection> OfferedSelections(const BoundedArray<Selection> &selections);

// The preset entries of the option boxes.
QStringList QuestionsBoxEntries(); // "Tutte", "5" ... "50"
QStringList LimitBoxEntries(); // "Illimitati", "1" ... "25"

// What an option box does with a typed key.
enum class OptionKey { Take, Beep, Tab };

// key is a Qt::Key, text what it types (empty for keys that type none; a paste types the
// clipboard's text); boxText the box's text, firstEntry its first entry; hasSelection whether
// part of the text is selected; modifiers the keys held. Digits are taken while the number stays
// within five digits; the first entry and a selection are typed over. The editing shortcuts
// (Ctrl+A, Ctrl+C, Ctrl+Z and the like) are the box's own.
OptionKey FilterOptionKey(int key, const QString &text, const QString &boxText,
                          const QString &firstEntry, bool hasSelection,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The respondent's data grid: the label of a field (one colon at its end), the cell of a field
// type, and whether its default is given as display text (masked, date, time) or as value.
QString UserDataLabel(const QString &name);
GridCellType UserDataCellType(const UserDataField &field);
bool UserDataDefaultIsDisplayText(qint16 fieldType);
// Column widths in twips from the width the label column's longest text needs.
struct UserDataColumns
{
    int label = 0;
    int value = 0;
};
UserDataColumns UserDataColumnWidths(int longestLabelTwips);
