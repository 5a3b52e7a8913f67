/*
 * Gives text fields their values, either for a click, with boxes and opened links, or silently for
 * a whole control. EvaluateTextField reads the control's current field, parses its data, gathers
 * the context and has the value computed. The current field is state shared through the control:
 * whoever calls EvaluateTextField selects the field first, as UpdateTextFields does at each step
 * of its walk.
 */
#include "TextFields.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "core/ShellHelpers.h"
#include "core/TextFieldCode.h"

namespace {

// Being local to the function, the clock is built at the first call, so it can be installed at any
// moment, even during static initialisation.
std::function<QDateTime()> &fieldClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Leaves userName and machineName empty; EvaluateTextField fills the one a field asks for.
TextFieldContext currentContext(int curPage, int totalPages)
{
    TextFieldContext context;
    context.curPage = curPage;
    context.totalPages = totalPages;
    // One reading per evaluation. Fields updated in the same pass each take their own, so two time
    // fields may differ by a second.
    context.now = fieldClock() ? fieldClock()() : QDateTime::currentDateTime();
    const auto &fields = AppQuestionnaire().data().CustomFields;
    for (int i = fields.lower(); i <= fields.upper(); ++i)
        context.customFields.append({fields[i].Name, fields[i].Value});
    return context;
}

void showFieldBox(const QString &text, const QString &title)
{
    // Declared before the box so that it lives until the user has closed it.
    NormalPointerScope normal;
    MsgBox(text, MessageButtons::Ok, MessageIcon::Information, title);
}

} // namespace

void setTextFieldClock(std::function<QDateTime()> clock)
{
    fieldClock() = std::move(clock);
}

QString EvaluateTextField(RichTextDocument &textControl, int curPage, int totalPages, bool silent)
{
    const QString visibleText = textControl.FieldText();
    const TextFieldCode code
        = TextFieldCode::parse(textControl.FieldData(textControl.FieldCurrent()));

    switch (code.kind) {
    case TextFieldKind::Cloze:
    case TextFieldKind::Unknown:
        return {};
    case TextFieldKind::Link:
        if (!silent) {
            setPointer(PointerShape::Busy);
            // The link's address is the text shown in the document, not the field's data. OpenLink
            // works on a copy, so the text answered below is the field's own.
            QString target = visibleText;
            OpenLink(target);
            setPointer(PointerShape::Normal);
        }
        return visibleText;
    case TextFieldKind::BuiltIn:
    case TextFieldKind::Custom:
        break;
    }

    TextFieldContext context = currentContext(curPage, totalPages);
    const bool builtIn = code.kind == TextFieldKind::BuiltIn;
    // The user and machine names are looked up only for the field that needs them; every other
    // field skips these calls.
    if (builtIn && code.hasName) {
        const QString name = code.name.toUpper();
        if (name == QLatin1String(".USERNAME."))
            context.userName = GetLogonUserName();
        else if (name == QLatin1String(".COMPUTERNAME."))
            context.machineName = GetMachineName();
    }
    const TextFieldValue value = ComputeTextFieldValue(code, context);
    // A silent caller can't tell an unknown name from an empty value: both answer an empty string.
    if (silent)
        return value.value;

    // Data without two dots names nothing: the box names what follows the kind.
    const QString name = code.hasName ? code.name : code.data.mid(3);
    using Status = TextFieldValue::Status;
    if (value.status == Status::NotDefined) {
        showFieldBox(QStringLiteral("Il valore del campo %1 non può essere visualizzato poichè "
                                    "non è definito nel contesto corrente.")
                         .arg(name.toUpper()),
                     {});
    } else if (value.status == Status::Found) {
        showFieldBox(value.value, name);
    } else if (builtIn) {
        showFieldBox(QStringLiteral("Impossibile trovare il campo %1 nell'elenco dei campi di %2.")
                         .arg(name, ApplicationTitle()),
                     name);
    } else {
        showFieldBox(
            QStringLiteral("Impossibile trovare il campo %1 nell'elenco dei campi personalizzati.")
                .arg(name),
            name);
    }
    return value.value;
}

void UpdateTextFields(RichTextDocument &textControl, int curPage, int totalPages)
{
    int n = 0;
    for (;;) {
        const int next = textControl.FieldNext(n);
        // The walk ends at 0, at a negative answer, or at one that does not move on.
        if (next <= n)
            break;
        n = next;
        // n has already moved on, so skipping a field that can't be made current doesn't stall the
        // walk.
        if (!textControl.SetFieldCurrent(n))
            continue;
        const QString value = EvaluateTextField(textControl, curPage, totalPages, true);
        // Empty covers cloze gaps, unknown names, ".AUTHOR." and page numbers outside printing:
        // their text stays. A link gets its own visible text back.
        if (!value.isEmpty())
            textControl.SetFieldText(value);
    }
}
