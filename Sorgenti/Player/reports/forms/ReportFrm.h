#pragma once

#include "reports/ReportModel.h"

#include <QDialog>

#include <array>

class AnswerTable;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class ResultLegend;
struct Questionnaire;

// "Rapporto...": the window that closes a test. Its grids show the report model as it was
// filled for the test (the information rows on tab 0, the answer rows on tab 1 "&Dettagli");
// tab 2 "Str&umenti" offers saving, exporting and printing the report as the questionnaire
// allows. It never changes the model.
class ReportFrm : public QDialog
{
    Q_OBJECT

public:
    ReportFrm(const Questionnaire &questionnaire, const ReportModel &model,
              QWidget *parent = nullptr);
    ~ReportFrm() override;

    // Stacks the allowed panels on tab 2 from 480 twips down; hides the tab when none is.
    void LayoutOptionPanels();

    // The window's controls, named as in the design.
    QLabel *Picture3 = nullptr;
    QTabWidget *fpTabPro1 = nullptr;
    std::array<QLabel *, 9> Label1 {}; // 0 the heading of tab 0, 8 the explanation of tab 1
    QTableWidget *fpSpread1 = nullptr;
    AnswerTable *fpSpread2 = nullptr;
    std::array<QFrame *, 3> Picture1 {}; // the panels Salva, Esporta, Stampa
    QPushButton *Command2 = nullptr; // "&Salva..."
    QToolButton *CSCmdBtn2 = nullptr; // "&Esporta"
    QToolButton *CSCmdBtn1 = nullptr; // "S&tampa"
    ResultLegend *Picture5 = nullptr;
    QPushButton *Command1 = nullptr; // "&Chiudi"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FillInfoGrid();
    void fitInfoColumns();
    void fpTabPro1_Click(int tab);
    void fpSpread1_Click(int row, int column);
    void Command2_Click();
    void popupReportMenu(QToolButton *button, bool print);
    QFrame *makePanel(int index, const QString &title, QWidget *button, const QString &text);

    const Questionnaire &m_questionnaire;
    const ReportModel &m_model;
    bool m_panelsLaidOut = false;
};
