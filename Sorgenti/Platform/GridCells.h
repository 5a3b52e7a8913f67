#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The typed cells of a data grid, without any widget: what a cell accepts, how its value reads
// and how it is shown. The grid control (forms/TypedGrid) edits cells by these rules.

enum class GridCellKind {
    Default, // free text, no rule
    Integer, // whole number between Minimum and Maximum, spin buttons
    Decimal, // a number in the user's locale, no limits
    Text, // at most MaxLength characters
    Masked, // text that fits Mask
    Date, // dd/mm/yyyy, from MinimumDate on
    Time, // hh:mm:ss, 24-hour clock
    List, // an editable list: one of Items or any typed text
};

struct GridCellType
{
    GridCellKind kind = GridCellKind::Default;
    double minimum = 0;
    double maximum = 0;
    int maxLength = 0; // Text: the most characters; 0 or less, no limit
    QString mask; // Masked
    QStringList items; // List, in order
    QDate minimumDate; // Date: no earlier date is taken

    static GridCellType integer(double minimum, double maximum);
    static GridCellType decimal();
    static GridCellType text(int maxLength);
    static GridCellType masked(const QString &mask);
    static GridCellType date(const QDate &minimumDate);
    static GridCellType time();
    static GridCellType list(const QStringList &items);
};

// The mask alphabet: "#" a digit, "?" a letter, "A" a letter or a digit, "&" any character,
// "\" makes the next character literal; every other character stands for itself.
// True when text is the beginning of a text that fits the mask (every character typed so far
// fits its place).
bool MaskFitsPrefix(const QString &mask, const QString &text);
// True when text fits the whole mask.
bool MaskFitsWhole(const QString &mask, const QString &text);
// The text with the mask's literals that follow it appended (typing "12" into "##/##" gives
// "12/"), so the user types only the variable places.
QString MaskWithLiterals(const QString &mask, const QString &text);

// The text as the cell shows it when it fits the cell's type, nothing when it does not. A
// display text is what the user sees and types (dates dd/mm/yyyy, decimals in the user's
// locale); a value is the stored form (decimals with "." or in the user's locale, dates
// dd/mm/yyyy or yyyy-mm-dd). Empty fits every type.
std::optional<QString> GridCellDisplayFromText(const GridCellType &type, const QString &text);
std::optional<QString> GridCellDisplayFromValue(const GridCellType &type, const QString &value);

// Display forms of dates and times.
QString GridDateText(const QDate &date);
QString GridTimeText(const QTime &time);
QDate GridDateFromText(const QString &text);
QTime GridTimeFromText(const QString &text);
