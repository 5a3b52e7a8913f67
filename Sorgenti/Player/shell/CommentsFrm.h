#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct RunState;

// "Commenti...": the respondent's comment on the questionnaire and on the question on the
// screen. It edits working copies; "&Ok" writes both into the run, "&Annulla" (and Esc, and the
// close box) writes nothing.
class CommentsFrm final : public QDialog
{
    Q_OBJECT

public:
    explicit CommentsFrm(RunState &run, QWidget *parent = nullptr);

    QTabWidget *fpTabPro1 = nullptr;
    QComboBox *Combo1 = nullptr; // 0 the questionnaire's comment, 1 the question's
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Combo1_Click(int entry);
    void keepTypedText();
    void Command1_Click();

    RunState &m_run;
    // The question the dialog was opened on: its comment is written there and nowhere else.
    int m_question = 0;
    std::array<QString, 2> EditedComments;
    int m_shownEntry = -1;
};
