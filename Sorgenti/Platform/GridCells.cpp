/*
 * Turns the text of a grid cell into the form the cell shows, or refuses it, according to the
 * cell's type. A GridCellType factory sets the kind and its limits; display() then picks the check
 * for that kind and answers the normalised text, or no value when the text does not fit. Typed
 * text and stored values share this path and differ in one flag, which also admits C locale
 * numbers and ISO dates for values. The mask functions can be used by themselves, on partial as
 * well as whole text.
 */
#include "GridCells.h"

#include "ProgramLocale.h"

#include <QLocale>

#include <cmath>

GridCellType GridCellType::integer(double minimum, double maximum)
{
    GridCellType type;
    type.kind = GridCellKind::Integer;
    type.minimum = minimum;
    type.maximum = maximum;
    return type;
}

GridCellType GridCellType::decimal()
{
    GridCellType type;
    type.kind = GridCellKind::Decimal;
    return type;
}

GridCellType GridCellType::text(int maxLength)
{
    GridCellType type;
    type.kind = GridCellKind::Text;
    type.maxLength = maxLength;
    return type;
}

GridCellType GridCellType::masked(const QString &mask)
{
    GridCellType type;
    type.kind = GridCellKind::Masked;
    type.mask = mask;
    return type;
}

GridCellType GridCellType::date(const QDate &minimumDate)
{
    GridCellType type;
    type.kind = GridCellKind::Date;
    type.minimumDate = minimumDate;
    return type;
}

GridCellType GridCellType::time()
{
    GridCellType type;
    type.kind = GridCellKind::Time;
    return type;
}

GridCellType GridCellType::list(const QStringList &items)
{
    GridCellType type;
    type.kind = GridCellKind::List;
    type.items = items;
    return type;
}

namespace {

// One place of a mask: a class character, or a literal.
struct MaskPlace
{
    QChar symbol;
    bool literal = false;
};

QList<MaskPlace> maskPlaces(const QString &mask)
{
    QList<MaskPlace> places;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // A backslash makes the next character a literal, so "#\#" is a digit followed by a "#". A
        // backslash at the very end has nothing to escape and counts as a literal itself.
        if (c == u'\\' && i + 1 < mask.size()) {
            places.append({mask.at(++i), true});
        } else if (c == u'#' || c == u'?' || c == u'A' || c == u'&') {
            places.append({c, false});
        } else {
            places.append({c, true});
        }
    }
    return places;
}

bool placeTakes(const MaskPlace &place, QChar c)
{
    if (place.literal)
        return c == place.symbol;
    // Control characters are refused before the classes are looked at, which matters for "&", the
    // class that takes everything else.
    if (c.category() == QChar::Other_Control)
        return false;
    switch (place.symbol.unicode()) {
    case u'#':
        // Digits are ASCII only, whereas isLetter() accepts letters of other scripts and accented
        // ones.
        return c >= u'0' && c <= u'9';
    case u'?':
        return c.isLetter();
    case u'A':
        return c.isLetter() || (c >= u'0' && c <= u'9');
    default:
        return true;
    }
}

} // namespace

bool MaskFitsPrefix(const QString &mask, const QString &text)
{
    // Lengths are compared in places, not mask characters, because an escaped literal takes two
    // characters of the mask. An empty text fits any mask.
    const QList<MaskPlace> places = maskPlaces(mask);
    if (text.size() > places.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!placeTakes(places.at(i), text.at(i)))
            return false;
    }
    return true;
}

bool MaskFitsWhole(const QString &mask, const QString &text)
{
    return text.size() == maskPlaces(mask).size() && MaskFitsPrefix(mask, text);
}

QString MaskWithLiterals(const QString &mask, const QString &text)
{
    const QList<MaskPlace> places = maskPlaces(mask);
    QString result = text;
    // Appends the literals that come next: with "##/##", "12" becomes "12/". It stops at the first
    // class place, and an empty text stays empty even if the mask begins with a literal. Whether
    // the text fits is not checked here.
    while (!result.isEmpty() && result.size() < places.size() && places.at(result.size()).literal)
        result.append(places.at(result.size()).symbol);
    return result;
}

QString GridDateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString GridTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QDate GridDateFromText(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QTime GridTimeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The forms are tried from the strictest to the shortest; "9:05" is taken by the last one,
    // with seconds 0.
    QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("H:mm"));
    return time;
}

namespace {

std::optional<QString> integerDisplay(const GridCellType &type, const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Both bounds are inclusive and are compared as doubles, the type they are stored in.
    if (!ok || double(value) < type.minimum || double(value) > type.maximum)
        return std::nullopt;
    // Written anew from the number, so "007" shows as "7".
    return QString::number(value);
}

std::optional<QString> decimalDisplay(const QString &text, bool valueForm)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The program's own number format goes first, so a text that both formats accept is read that
    // way; the C format is a second chance for stored values only.
    double value = NumberLocale().toDouble(trimmed, &ok);
    if (!ok && valueForm)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    QLocale locale = NumberLocale();
    // Without group separators, and with at most 15 significant digits, which hides binary
    // rounding: 0.1 + 0.2 shows as 0.3 with the locale's decimal sign.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

std::optional<QString> display(const GridCellType &type, const QString &text, bool valueForm)
{
    // An empty text is accepted for every kind, whatever its limits. The empty string means an
    // empty cell, while no value means the text was refused.
    if (text.isEmpty())
        return QString();
    switch (type.kind) {
    case GridCellKind::Default:
    case GridCellKind::List:
        return text;
    case GridCellKind::Integer:
        return integerDisplay(type, text);
    case GridCellKind::Decimal:
        return decimalDisplay(text, valueForm);
    case GridCellKind::Text:
        // A maxLength of 0 or less sets no limit.
        if (type.maxLength > 0 && text.size() > type.maxLength)
            return std::nullopt;
        return text;
    case GridCellKind::Masked:
        if (!MaskFitsWhole(type.mask, text))
            return std::nullopt;
        return text;
    case GridCellKind::Date: {
        QDate date = GridDateFromText(text);
        // A stored "2024-03-05" shows as "05/03/2024"; the same text typed in is refused.
        if (!date.isValid() && valueForm)
            date = QDate::fromString(text.trimmed(), Qt::ISODate);
        // An invalid minimumDate means no lower limit; the minimum date itself is allowed.
        if (!date.isValid() || (type.minimumDate.isValid() && date < type.minimumDate))
            return std::nullopt;
        return GridDateText(date);
    }
    case GridCellKind::Time: {
        const QTime time = GridTimeFromText(text);
        if (!time.isValid())
            return std::nullopt;
        return GridTimeText(time);
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> GridCellDisplayFromText(const GridCellType &type, const QString &text)
{
    return display(type, text, false);
}

std::optional<QString> GridCellDisplayFromValue(const GridCellType &type, const QString &value)
{
    return display(type, value, true);
}
