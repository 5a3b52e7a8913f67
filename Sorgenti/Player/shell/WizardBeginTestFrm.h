#pragma once

#include "CommandWindows.h"
#include "StartWizardRules.h"

#include <QDialog>

#include <array>

class PictureButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class RichTextControl;
class TypedGrid;
struct Questionnaire;
struct ReportOutputList;

// "Inizia...": the pages between the begin command and the first question: the start
// message, the respondent's data, the options left to the respondent and one page per report
// kind, then the ready page. Going forward checks the page; "Ini&zia" stores the respondent's
// data and hands back the chosen numbers of questions, hints and errors allowed.
//
// Use: set the pages, show modally (exec), read OkPressed and, when true, NumQuestions,
// NumHints and NumErrors, then delete it. "A&nnulla", Esc and the close box unload it (it deletes
// itself) with OkPressed false. Report boxes write into the run's report list at once, whatever the
// outcome.
class WizardBeginTestFrm : public QDialog
{
    Q_OBJECT

public:
    WizardBeginTestFrm(const Questionnaire &questionnaire, ReportOutputList &reports,
                       QWidget *parent = nullptr);
    ~WizardBeginTestFrm() override;

    void setPages(const StartWizardPages &pages) { m_pages = pages; }
    const StartWizardPages &pages() const { return m_pages; }

    bool OkPressed() const { return m_okPressed; }
    int NumQuestions() const { return m_numQuestions; }
    int NumHints() const { return m_numHints; }
    int NumErrors() const { return m_numErrors; }
    int CurrentPage() const { return m_currentPage; }
    bool isUnloaded() const { return m_unloaded; }

    QLabel *Picture1 = nullptr; // side picture
    QLabel *Picture2 = nullptr; // title band
    QStackedWidget *fpTabProADO1 = nullptr;
    std::array<QWidget *, 5> Picture3 {}; // the panels
    RichTextControl *TXTextControl1 = nullptr;
    TypedGrid *fpSpread1 = nullptr;
    std::array<QComboBox *, 4> Combo1 {};
    std::array<QLabel *, 10> Label1 {};
    QLabel *ExplanationIcon = nullptr; // Image1(2)
    std::array<QLineEdit *, 2> Text1 {}; // 0 folder, 1 name
    std::array<QPushButton *, 2> Command5 {}; // "..." of the boxes
    QCheckBox *Check1 = nullptr;
    PictureButton *CSCmdBtn1 = nullptr; // the message menu
    QPushButton *Command1 = nullptr; // "&Avanti -->" / "Ini&zia"
    QPushButton *Command2 = nullptr; // "A&nnulla"
    QPushButton *Command3 = nullptr; // "<-- &Indietro"
    QPushButton *Command4 = nullptr; // "&?"

    // The selection a selection-list entry stands for.
    int selectionIndexOf(int entry) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void load();
    void buildMessagePage();
    void buildUserDataPage();
    void buildOptionsPage();
    void buildReportPage();
    void buildReadyPage();
    QWidget *pageCaption(QWidget *panel, const QString &text);

    void LoadMessageText(const QString &text);
    void FillUserDataGrid();
    void SetUpOptionsPage();
    void FillReportPage(int kind);
    void enableReportBoxes(bool enabled);

    int NextWizardPage(int page);
    int PreviousWizardPage(int page, bool checkFurther);
    void ShowWizardPage(int page);
    void FocusWizardPage(int page);
    bool checkCurrentPage();
    void StoreWizardResults();
    OptionsPageState optionsState() const;

    void Command1_Click();
    void Command3_Click();
    void CSCmdBtn1_Click();
    void unload();
    void focusChanged(QWidget *old, QWidget *now);
    int reportIndex() const;

    const Questionnaire &m_questionnaire;
    ReportOutputList &m_reports;
    StartWizardPages m_pages;
    bool m_loaded = false;
    bool m_okPressed = false;
    bool m_unloaded = false;
    bool m_filling = false;
    int m_numQuestions = 0;
    int m_numHints = 0;
    int m_numErrors = -1;
    int m_currentPage = 0;
    QList<int> m_selectionIndexes;
};
