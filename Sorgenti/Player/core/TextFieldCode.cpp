/*
 * Splits a text field's data string into its kind and name, then works out the value that name
 * stands for. parse comes first; ComputeTextFieldValue relies on its hasName and on the dots it
 * keeps in built-in names. The page numbers, clock reading, names and custom fields come in
 * through the context, so nothing is asked of the system or the open questionnaire here.
 */
#include "TextFieldCode.h"

#include "Platform/ProgramLocale.h"
#include "core/NumericValue.h"

#include <QLocale>

TextFieldCode TextFieldCode::parse(const QString &data)
{
    TextFieldCode code;
    code.data = data;
    const QString kind = data.left(3).toUpper();
    if (kind == QLatin1String("CLZ")) {
        code.kind = TextFieldKind::Cloze;
        // In "CLZ__07__" the two characters from index 5 are "07", gap 7, while the blank text
        // keeps the underscores: "__07__".
        code.clozeNumber = int(LeadingWholeValue(QStringView(data).mid(5, 2)));
        code.clozeBlankText = data.mid(3);
        return code;
    }
    if (kind == QLatin1String("WWW")) {
        code.kind = TextFieldKind::Link;
        return code;
    }
    if (kind == QLatin1String("QOE"))
        code.kind = TextFieldKind::BuiltIn;
    else if (kind == QLatin1String("CST"))
        code.kind = TextFieldKind::Custom;
    else
        return code;

    // "QOE.DATE." has its dots at 3 and 8 and gives ".DATE."; "CST.Classe." has them at 3 and 10
    // and gives "Classe". What follows the second dot is ignored.
    const qsizetype first = data.indexOf(QLatin1Char('.'));
    const qsizetype second = first < 0 ? -1 : data.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0)
        return code;
    code.hasName = true;
    if (code.kind == TextFieldKind::BuiltIn)
        code.name = data.mid(first, second - first + 1);
    else
        code.name = data.mid(first + 1, second - first - 1);
    return code;
}

TextFieldValue ComputeTextFieldValue(const TextFieldCode &code, const TextFieldContext &context)
{
    using Status = TextFieldValue::Status;
    TextFieldValue result;
    if (code.kind != TextFieldKind::BuiltIn && code.kind != TextFieldKind::Custom)
        return result;
    // Set before the name is checked, so a field without a name answers NotFound; NoValue stays
    // for the kinds that compute nothing.
    result.status = Status::NotFound;
    if (!code.hasName)
        return result;

    const QString name = code.name.toUpper();
    if (code.kind == TextFieldKind::Custom) {
        // Every entry is looked at: when two share a name, the later one wins.
        for (const auto &[fieldName, fieldValue] : context.customFields) {
            if (fieldName.toUpper() == name) {
                result.value = fieldValue;
                result.status = Status::Found;
            }
        }
        return result;
    }

    // Found is assumed and withdrawn by the last branch for an unknown name. ".AUTHOR." and
    // ".CREATOR." match no branch and stay Found with an empty value.
    result.status = Status::Found;
    const QLocale locale = ItalianLocale();
    if (name == QLatin1String(".DATE."))
        result.value = context.now.date().toString(QStringLiteral("dd/MM/yyyy"));
    else if (name == QLatin1String(".DATE2."))
        result.value = locale.toString(context.now.date(), QStringLiteral("dddd, dd MMMM yyyy"));
    else if (name == QLatin1String(".TIME."))
        result.value = context.now.time().toString(QStringLiteral("HH:mm"));
    else if (name == QLatin1String(".TIME2."))
        result.value = context.now.time().toString(QStringLiteral("HH:mm:ss"));
    else if (name == QLatin1String(".CURPAGE.") || name == QLatin1String(".TOTALPAGES.")) {
        const int number
            = name == QLatin1String(".CURPAGE.") ? context.curPage : context.totalPages;
        // Only a negative number means "not printing"; 0 is a value like the others and gives "0".
        if (number < 0)
            result.status = Status::NotDefined;
        else
            result.value = QString::number(number);
    } else if (name == QLatin1String(".USERNAME."))
        result.value = context.userName;
    else if (name == QLatin1String(".COMPUTERNAME."))
        result.value = context.machineName;
    else if (name != QLatin1String(".AUTHOR.") && name != QLatin1String(".CREATOR."))
        result.status = Status::NotFound;
    return result;
}
