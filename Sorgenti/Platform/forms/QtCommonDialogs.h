#pragma once

#include "Platform/CommonDialogService.h"

// The real standard dialogs: QFileDialog, QPrintDialog, QColorDialog, QFontDialog and the
// folder picker of QFileDialog.
class QtCommonDialogs final : public CommonDialogService
{
public:
    FileDialogAnswer showFileDialog(const FileDialogRequest &request) override;
    PrintDialogAnswer showPrintDialog(const PrintDialogRequest &request) override;
    std::optional<quint32> showColorDialog(QObject *owner, quint32 color,
                                           const QList<quint32> &customColors) override;
    std::optional<FontChoice> showFontDialog(QObject *owner, const FontChoice &initial, int minSize,
                                             int maxSize) override;
    std::optional<QString> browseForFolder(QObject *owner, const QString &prompt,
                                           const QString &initialFolder) override;
};

// The name filters of a file dialog for these entries: "*.*" becomes "*", and a pattern with
// letters also matches its upper-case form, since questionnaires come from systems that ignore
// letter case.
QStringList QtNameFilters(const QList<FileFilter> &filters);

// The title of the folder picker for a prompt written for a label above the folders, where a
// line break (CR, LF or both, often its first character) begins a new line: one line of text.
QString FolderPickerTitle(const QString &prompt);
