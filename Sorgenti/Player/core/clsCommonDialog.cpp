/*
 * Passes a dialog's settings to the service behind commonDialogs() and takes the user's choice
 * back. Each Show method packs the fields into a request and, once confirmed, writes the answer
 * into the same fields, so the next Show starts from the last choice. A refused dialog ends in
 * cancelled, which records an error if CancelError is on. Min and Max serve both the print
 * dialog's pages and the font dialog's sizes, and Color serves both the colour and the font
 * dialog.
 */
#include "clsCommonDialog.h"

#include "Platform/CommonDialogService.h"
#include "Platform/MessageService.h"
#include "core/Files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Clamps to 0..32767; a bare cast would turn 40000 into -25536.
qint16 stored(int value)
{
    return value <= 0 ? 0 : qint16(qMin(value, 32767));
}

} // namespace

qint16 clsCommonDialog::Copies() const
{
    // Hides the stored number without changing it; ShowPrinter still sends m_copies.
    if (Flags & PrintDialogFlag::UseDevModeCopiesAndCollate)
        return 1;
    return m_copies;
}

void clsCommonDialog::setCopies(int copies)
{
    m_copies = stored(copies);
}

// The value written wins and the others give way: on a fresh object setMin(5) raises Max, FromPage
// and ToPage from 0 to 5.
void clsCommonDialog::setMin(int value)
{
    m_min = stored(value);
    if (m_max < value)
        m_max = m_min;
    if (m_fromPage < value)
        m_fromPage = m_min;
    if (m_toPage < value)
        m_toPage = m_min;
}

// Only what lies above the new limit is pulled down: with pages 8 to 15 and Min 5, setMax(10)
// makes ToPage 10 and leaves the rest.
void clsCommonDialog::setMax(int value)
{
    m_max = stored(value);
    if (m_toPage > value)
        m_toPage = m_max;
    if (m_fromPage > value)
        m_fromPage = m_max;
    if (m_min > value)
        m_min = m_max;
}

// A page outside the limits widens them instead of being refused: with Max and ToPage at 10,
// setFromPage(12) raises both to 12.
void clsCommonDialog::setFromPage(int value)
{
    m_fromPage = stored(value);
    if (m_max < value)
        m_max = m_fromPage;
    if (m_min > value)
        m_min = m_fromPage;
    if (m_toPage < value)
        m_toPage = m_fromPage;
}

void clsCommonDialog::setToPage(int value)
{
    m_toPage = stored(value);
    if (m_max < value)
        m_max = m_toPage;
    if (m_min > value)
        m_min = m_toPage;
    if (m_fromPage > value)
        m_fromPage = m_toPage;
}

void clsCommonDialog::ClearError()
{
    m_errorNumber = 0;
    m_errorSource.clear();
}

// Answers false in every case, so a Show method can return it directly. A recorded error stays
// until ClearError; a later confirmed dialog doesn't reset it.
bool clsCommonDialog::cancelled(const char *source)
{
    if (CancelError) {
        m_errorNumber = CancelErrorNumber;
        m_errorSource = QString::fromLatin1(source);
    }
    return false;
}

bool clsCommonDialog::showFile(bool save)
{
    m_extendedError = 0;
    FileDialogRequest request;
    request.save = save;
    request.owner = m_parent;
    request.title = p_DialogTitle;
    request.fileName = FileName;
    request.initialFolder = InitDir;
    request.defaultExtension = DefaultExt;
    request.filters = ParseFileFilter(Filter);
    request.filterIndex = FilterIndex;
    request.flags = Flags;
    const FileDialogAnswer answer = commonDialogs().showFileDialog(request);
    // An accepted answer without files counts as cancelled, and FileName loses the initial name
    // too.
    if (!answer.accepted || answer.files.isEmpty()) {
        FileName.clear();
        return cancelled(save ? "FileSaveDialog" : "FileOpenDialog");
    }
    FilterIndex = answer.filterIndex;
    if (answer.files.size() == 1) {
        FileName = answer.files.first();
        m_fileTitle = GetFileTitle(FileName);
    } else {
        // A multiple selection, as callers split it: the folder, then each name, NUL-separated.
        QStringList parts {QFileInfo(answer.files.first()).absolutePath()};
        for (const QString &file : answer.files)
            parts << QFileInfo(file).fileName();
        FileName = parts.join(QChar(0));
        m_fileTitle.clear();
    }
    return true;
}

bool clsCommonDialog::ShowOpen()
{
    return showFile(false);
}

bool clsCommonDialog::ShowSave()
{
    return showFile(true);
}

bool clsCommonDialog::ShowPrinter()
{
    m_extendedError = 0;
    PrintDialogRequest request;
    request.owner = m_parent;
    request.flags = Flags;
    request.fromPage = m_fromPage;
    request.toPage = m_toPage;
    request.minPage = m_min;
    request.maxPage = m_max;
    request.copies = m_copies;
    request.printer = CurrentPrinter();
    const PrintDialogAnswer answer = commonDialogs().showPrintDialog(request);
    switch (answer.result) {
    case PrintDialogAnswer::Result::Accepted:
        break;
    case PrintDialogAnswer::Result::NoPrinter:
        // Reported to the caller like a cancellation; ExtendedError is what tells the two apart.
        m_extendedError = NoDefaultPrinterError;
        MsgBox(QStringLiteral("Impossibile continuare: non è installata alcuna stampante. "
                              "Installare una stampante e riprovare."));
        return cancelled("PrintDialog");
    case PrintDialogAnswer::Result::Cancelled:
        return cancelled("PrintDialog");
    }
    Flags = answer.flags;
    // Stored directly, not through the setters, which would shift the other values while only half
    // of them are copied.
    m_max = stored(answer.maxPage);
    m_min = stored(answer.minPage);
    m_fromPage = stored(answer.fromPage);
    m_toPage = stored(answer.toPage);
    m_copies = stored(answer.copies);
    // Written outside this object, so the chosen printer is still current after the dialog object
    // is gone.
    CurrentPrinter() = answer.printer;
    return true;
}

bool clsCommonDialog::ShowColor()
{
    m_extendedError = 0;
    QList<quint32> custom;
    // Sixteen greys from white, 0xFFFFFF, down in equal steps to 0x0F0F0F.
    for (quint32 i = 0; i < 16; ++i)
        custom << 0xFFFFFFu - i * 0x101010u;
    const std::optional<quint32> chosen
        = commonDialogs().showColorDialog(m_parent, quint32(Color), custom);
    if (!chosen)
        return cancelled("ColorDialog");
    Color = qint32(*chosen);
    return true;
}

bool clsCommonDialog::ShowFont()
{
    m_extendedError = 0;
    // Filled by position, so the order must match the members of FontChoice.
    const FontChoice initial {FontName,      m_fontSize,     FontBold,      FontItalic,
                              FontUnderline, FontStrikethru, quint32(Color)};
    const std::optional<FontChoice> chosen
        = commonDialogs().showFontDialog(m_parent, initial, m_min, m_max);
    if (!chosen)
        return cancelled("FontDialog");
    FontName = chosen->name;
    setFontSize(chosen->size);
    FontBold = chosen->bold;
    FontItalic = chosen->italic;
    FontUnderline = chosen->underline;
    FontStrikethru = chosen->strikethru;
    Color = qint32(chosen->color);
    return true;
}
