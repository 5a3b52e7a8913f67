#pragma once

#include <QDialog>

class AnswerTable;
class QFrame;
class QLabel;
class QPushButton;
class ResultLegend;
struct Questionnaire;
struct RunState;

// "Verifica...": the outcome of every answer of a test checked all together at its end. Its rows
// are those of the report's answer filter; a row shows its result picture and right-answer
// button only where the question's own feedback would show them for its result.
class FinalCheckFrm : public QDialog
{
    Q_OBJECT

public:
    FinalCheckFrm(const Questionnaire &questionnaire, const RunState &run,
                  QWidget *parent = nullptr);
    ~FinalCheckFrm() override;

    // The window's controls, named as in the design.
    QLabel *Picture3 = nullptr;
    QLabel *Label1 = nullptr; // Label1(0), the explanation
    QFrame *Picture1 = nullptr;
    AnswerTable *fpSpread1 = nullptr;
    ResultLegend *Picture5 = nullptr;
    QPushButton *Command1 = nullptr; // "&Chiudi"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};
