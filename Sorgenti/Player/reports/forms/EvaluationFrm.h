#pragma once

#include "engine/services/ResultWindows.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;
class RichTextControl;
struct Questionnaire;
struct RunState;

// "Valutazione...": one tab per evaluated scale (or one for all), each showing the texts of the
// ranges its data names with the scale's score put in. The text can be copied and printed
// through the shared message menu, and its fields clicked.
class EvaluationFrm : public QDialog
{
    Q_OBJECT

public:
    EvaluationFrm(const Questionnaire &questionnaire, const RunState &run,
                  QWidget *parent = nullptr);
    ~EvaluationFrm() override;

    // The tabs as the end of the test made them: captions and data. An empty caption keeps the
    // window's own.
    void setTabs(const QList<EvaluationTab> &tabs);
    // The data of a tab: six characters per range to show.
    QString tabData(int tab) const;
    // Makes the tab current and shows its texts.
    void ShowTab(int tab);

    // The window's controls, named as in the design.
    QLabel *Picture1 = nullptr; // the side picture
    QLabel *Picture2 = nullptr; // the title band
    QTabBar *fpTabPro1 = nullptr;
    RichTextControl *TXTextControl1 = nullptr;
    QPushButton *Command1 = nullptr; // "&Chiudi"
    QToolButton *CSCmdBtn1 = nullptr; // the copy and print menu

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void CSCmdBtn1_Click(bool down);
    void TXTextControl1_FieldClicked(int field);
    void TXTextControl1_Error(int number, const QString &description, bool *suppress);

    const Questionnaire &m_questionnaire;
    const RunState &m_run;
    bool m_showing = false;
};
