#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// The standard dialogs for opening and saving files, printing, colours and fonts, configured
// through properties, shown by a Show method and read back through the same properties. Each
// use makes a fresh object. The dialogs themselves come from CommonDialogService.
class clsCommonDialog
{
public:
    // The error a cancelled dialog reports when CancelError is on.
    static constexpr int CancelErrorNumber = 32755;
    // Extended error of a print dialog when no printer is installed.
    static constexpr qint32 NoDefaultPrinterError = 0x1008;

    // --- public fields ---
    QString p_DialogTitle;
    bool CancelError = false;
    qint32 Flags = 0;
    QString DefaultExt;
    QString FileName; // initial name in, chosen path out; empty after a cancelled file dialog
    QString Filter; // "Questionari (*.qrl)|*.qrl|Tutti i files (*.*)|*.*"
    qint32 FilterIndex = 0; // 1-based
    QString InitDir;
    qint32 MaxFileSize = 256;
    // Stored only.
    qint32 HelpCommand = 0;
    QString HelpContext;
    QString HelpFile;
    QString HelpKey;

    // --- properties ---
    QString DialogTitle() const { return p_DialogTitle; }
    void setDialogTitle(const QString &title) { p_DialogTitle = title; }
    qint32 ExtendedError() const { return m_extendedError; }
    QObject *Parent() const { return m_parent; }
    void setParent(QObject *parent) { m_parent = parent; }
    QString FileTitle() const { return m_fileTitle; }

    // 1 when Flags leaves copies to the printer (UseDevModeCopiesAndCollate).
    qint16 Copies() const;
    // 0 or below is stored as 0.
    void setCopies(int copies);
    // The page values keep Min <= FromPage, ToPage <= Max when one of them is written.
    qint16 Min() const { return m_min; }
    void setMin(int value);
    qint16 Max() const { return m_max; }
    void setMax(int value);
    qint16 FromPage() const { return m_fromPage; }
    void setFromPage(int value);
    qint16 ToPage() const { return m_toPage; }
    void setToPage(int value);

    qint32 Color = 0; // 0x00BBGGRR
    bool FontBold = false;
    bool FontItalic = false;
    QString FontName;
    qint32 FontSize() const { return m_fontSize; }
    void setFontSize(qint32 points) { m_fontSize = qint16(qBound(-32768, points, 32767)); }
    bool FontStrikethru = false;
    bool FontUnderline = false;

    // --- methods: true when the user confirmed the dialog ---
    bool ShowOpen();
    bool ShowSave();
    // With no printer installed the user is told so and the result is false.
    bool ShowPrinter();
    bool ShowColor();
    bool ShowFont();

    // The error left by a cancelled dialog with CancelError on: 32755, "Cancel." and the dialog
    // ("FileOpenDialog", "FileSaveDialog", "PrintDialog", "ColorDialog", "FontDialog"); 0 when
    // none is pending.
    int ErrorNumber() const { return m_errorNumber; }
    QString ErrorDescription() const
    {
        return m_errorNumber ? QStringLiteral("Cancel.") : QString();
    }
    QString ErrorSource() const { return m_errorSource; }
    void ClearError();

private:
    bool showFile(bool save);
    bool cancelled(const char *source);

    qint32 m_extendedError = 0;
    QPointer<QObject> m_parent;
    QString m_fileTitle;
    qint16 m_copies = 0;
    qint16 m_min = 0;
    qint16 m_max = 0;
    qint16 m_fromPage = 0;
    qint16 m_toPage = 0;
    qint16 m_fontSize = 0;
    int m_errorNumber = 0;
    QString m_errorSource;
};
