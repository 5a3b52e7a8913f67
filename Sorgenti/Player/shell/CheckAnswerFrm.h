#pragma once

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;
class QTabWidget;
struct Questionnaire;
struct RunState;

// "Verifica risposta...": the respondent judges the answer to a question checked by hand. It
// has no close button and returns only with a verdict: "&Continua", Enter, Esc and the close box
// all ask for one while none is chosen.
class CheckAnswerFrm final : public QDialog
{
    Q_OBJECT

public:
    CheckAnswerFrm(const Questionnaire &questionnaire, const RunState &run,
                   QWidget *parent = nullptr);

    // The run position of the question judged: the tab shows it, and a question that must be
    // answered cannot be judged blank ("Nulla" is disabled).
    void setRecordIndex(int position);
    // 0 right, 1 wrong, 2 blank; 0 while nothing is chosen.
    int Result() const;

    QTabWidget *fpTabPro1 = nullptr;
    std::array<QRadioButton *, 3> Option1 {}; // "Esatta", "Errata", "Nulla"
    QPushButton *Command1 = nullptr; // "&Continua"
    QPushButton *Command3 = nullptr; // "&?"

public slots:
    // Esc and the close box come here: they run the "&Continua" test.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Command1_Click();

    const Questionnaire &m_questionnaire;
    const RunState &m_run;
};

// The manual check of the program's run for the question at a run position, over the main
// window: the verdict, 0 right, 1 wrong, 2 blank.
int ShowCheckAnswer(int position);

// The message of a "&Continua" without a verdict.
QString CheckAnswerChoiceMissingText();
