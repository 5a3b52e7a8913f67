#pragma once

#include <QDialog>

class OpenFrm;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

// "Apri file...": lists the questionnaire files in the root of the first removable volume (drive
// A:), or of the second (B:) when the first has none, and writes the chosen file's path into the
// open dialog's disk path (clearing its other path). Shown modally by the open dialog's disk
// button; it closes itself on OK and on Cancel.
class FilesFromDiskFrm : public QDialog
{
    Q_OBJECT

public:
    explicit FilesFromDiskFrm(OpenFrm *openDialog);

    QTabWidget *fpTabPro1 = nullptr; // its one page names the drive: "Disco A:" or "Disco B:"
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();

    OpenFrm *m_openDialog;
    QString m_root;
};
