#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// The answer of one gap of a cloze question. A choice gap offers its alternatives in a grid, a
// text gap a text box; either may be left with "Nessuna risposta". The caller sets RecordIndex,
// then FieldNumber, then AnswerText, shows the dialog modally, reads CancelPressed and, when it
// is false, AnswerText, and then deletes the dialog: every gap gets a fresh one. "&Ok",
// "&Annulla" and the close box only hide it, so that it can be read.
class ClozeFrm final : public QDialog
{
    Q_OBJECT

public:
    explicit ClozeFrm(QWidget *parent = nullptr);

    // The run position of the question whose gap is answered.
    void setRecordIndex(int position);
    // The gap's number, from 1: prepares the page of its kind and hides the other one.
    void setFieldNumber(int number);
    // The answer: a placeholder "__nn__" pre-fills nothing; on a choice gap the first
    // alternative equal to the text is ticked.
    void setAnswerText(const QString &text);
    QString AnswerText() const;
    bool CancelPressed() const { return m_cancelPressed; }
    bool isChoiceGap() const { return m_choiceGap; }

    QTabWidget *fpTabPro1 = nullptr;
    QRadioButton *Option1[2] {};
    QWidget *Picture1 = nullptr;
    QTableWidget *fpSpread1 = nullptr; // column 0 the tick box, column 1 the alternative
    QWidget *Picture2 = nullptr;
    QRadioButton *Option2[2] {};
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"

    // A click on a cell of the grid (row and column from 0), as the grid's own handler.
    void gridClicked(int row, int column);
    bool rowTicked(int row) const;

public slots:
    void reject() override; // Escape: as "&Annulla"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRowTicked(int row, bool ticked);
    void clearTicks();
    void selectOption(QRadioButton *option);
    void okPressed();
    void cancelPressed();

    QButtonGroup *m_choiceOptions = nullptr;
    int m_questionIndex = 0;
    bool m_choiceGap = false;
    bool m_cancelPressed = false;
};
