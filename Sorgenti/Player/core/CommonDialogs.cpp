/*
 * Gives the program its file, print and folder dialogs as plain function calls. The file and print
 * functions fill a local clsCommonDialog from their arguments, show it and read the outcome back
 * from the same object; the folder function asks the dialog service directly. Nothing is kept
 * between calls, so the starting values have to be passed each time.
 */
#include "CommonDialogs.h"

#include "Platform/CommonDialogService.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/clsCommonDialog.h"

QString ShowFileDialog(QObject *ownerForm, const QString &title, const QString &defaultExt,
                       const QString &fileName, const QString &filter, int filterIndex,
                       qint32 flags, const QString &mode, const QString &initDir)
{
    clsCommonDialog dialog;
    dialog.setParent(ownerForm);
    dialog.DefaultExt = defaultExt;
    dialog.setDialogTitle(title);
    dialog.FileName = fileName;
    dialog.InitDir = initDir;
    dialog.Filter = filter;
    dialog.FilterIndex = filterIndex;
    dialog.Flags = flags;

    setPointer(PointerShape::Normal);
    // The comparison minds letter case, so "open" ends in the error message too.
    if (mode == QLatin1String("Open"))
        dialog.ShowOpen();
    else if (mode == QLatin1String("Save"))
        dialog.ShowSave();
    else
        MsgBox(QStringLiteral("SHOWFILEDIALOG INTERNAL ERROR"), MessageButtons::Ok,
               MessageIcon::None);
    setPointer(PointerShape::Busy);
    return dialog.FileName.trimmed();
}

bool ShowPrintDialog(QObject *ownerForm, qint16 &copies, qint16 &fromPage, qint16 &toPage)
{
    clsCommonDialog dialog;
    dialog.setParent(ownerForm);
    dialog.setCopies(copies);
    dialog.setFromPage(fromPage);
    dialog.setToPage(toPage);
    // The incoming range also sets the limits, so 1 and 12 let the user choose pages from 1 to 12.
    dialog.setMin(fromPage);
    dialog.setMax(toPage);
    dialog.Flags = PrintDialogFlag::HidePrintToFile | PrintDialogFlag::NoSelection;

    dialog.CancelError = true;
    const bool confirmed = dialog.ShowPrinter();
    dialog.CancelError = false;
    // The caller's variables are written only past this test, which is what leaves them untouched
    // on a cancel or an error.
    if (!confirmed || dialog.ErrorNumber() != 0)
        return false;
    copies = dialog.Copies();
    fromPage = dialog.FromPage();
    toPage = dialog.ToPage();
    return true;
}

QString BrowseForFolder(QObject *ownerForm, const QString &prompt, const QString &initialFolder)
{
    return commonDialogs().browseForFolder(ownerForm, prompt, initialFolder).value_or(QString());
}
