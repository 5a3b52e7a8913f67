#pragma once

#include <QDialog>

class AnimatedPicture;
class HyperTextView;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
class QTreeView;
class QTreeWidget;

// "Apri...": the dialog in which the user picks the questionnaire file to open. Its pages are
// the welcome page, "Apri file" (a file from a removable disk or from any place), the recent
// files and the questionnaire archive folder (ArchivePath).
//
// Use: create it, set HideWelcomeTab if wanted, show it modally, read FileName (empty when
// cancelled) and delete it. The dialog only hides itself; it never checks the chosen file.
class OpenFrm : public QDialog
{
    Q_OBJECT

public:
    enum Page { WelcomePage = 0, FilePage = 1, RecentPage = 2, ArchivePage = 3 };

    explicit OpenFrm(QWidget *parent = nullptr);
    ~OpenFrm() override;

    QString FileName() const { return m_fileName; }
    // True hides the welcome page; false does nothing.
    void setHideWelcomeTab(bool hide);

    // The caption of path label index (0 the disk, 1 the other places); its tool tip follows.
    void setPathLabel(int index, const QString &text);
    QString pathLabel(int index) const;
    // The folder the archive page shows; empty when it shows no folder.
    QString archiveFolder() const { return m_currentFolder; }
    // Shows folder on the archive page (the page is empty when it does not exist).
    void setArchiveFolder(const QString &folder);

    QTabWidget *fpTabPro1 = nullptr;
    QLabel *Picture5 = nullptr; // "Benvenuto!"
    AnimatedPicture *AniGIF1 = nullptr;
    HyperTextView *csHyperText1 = nullptr;
    QToolButton *Command4[2] = {nullptr, nullptr}; // "Dischetto", "Altre posizioni"
    QLabel *Label2[2] = {nullptr, nullptr}; // the chosen paths
    QTreeWidget *ListView1 = nullptr; // the recent files
    QLabel *Picture2 = nullptr; // "Archivio"
    QTreeView *FileView1 = nullptr;
    QFileSystemModel *fileModel = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void LoadRecentFiles();
    void Command1_Click();
    void Command4_Click(int index);
    void csHyperText1_Jump(const QString &key);
    void pageShown(int page);
    void fitWelcomeText();
    void returnToArchive();
    void FileView1_DblClick(const QModelIndex &index);
    void closeDialog();

    QString m_fileName;
    QString m_currentFolder;
    bool m_welcomeHidden = false;
    QStandardItemModel *m_emptyModel = nullptr;
};
