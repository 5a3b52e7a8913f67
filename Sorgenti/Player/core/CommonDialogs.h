#pragma once

#include <QString>

class QObject;

// The file, print and folder dialogs as the rest of the program uses them.

// Shows the open (mode "Open") or save (mode "Save") dialog and answers the chosen file's path
// without surrounding blanks, or empty when the user cancelled. Any other mode is a fault of
// the caller: it is reported and fileName comes back. Leaves the busy pointer.
QString ShowFileDialog(QObject *ownerForm, const QString &title, const QString &defaultExt,
                       const QString &fileName, const QString &filter, int filterIndex,
                       qint32 flags, const QString &mode, const QString &initDir);

// Asks for copies and a page range between fromPage and toPage. True, with the values updated,
// when the user confirmed; false, with them untouched, when the user cancelled or no printer is
// installed (the user has been told).
bool ShowPrintDialog(QObject *ownerForm, qint16 &copies, qint16 &fromPage, qint16 &toPage);

// The folder the user picked, starting at initialFolder; empty when the user cancelled.
QString BrowseForFolder(QObject *ownerForm, const QString &prompt, const QString &initialFolder);
