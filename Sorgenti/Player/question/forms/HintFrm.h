#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QTabWidget;
struct QuestionRecord;

// The hint chooser "Suggerimenti...": the titles of the question's hints, one per line, in order.
// OK (or a double click) with a line chosen and Annulla (or the close box) hide it, so that its
// caller reads CancelPressed and SelectedHintNumber; the caller makes a fresh one for every use.
class HintFrm final : public QDialog
{
    Q_OBJECT

public:
    explicit HintFrm(const QuestionRecord &question, QWidget *parent = nullptr);

    bool CancelPressed() const { return m_cancelled; }
    // The chosen line from 0; -1 with none.
    int SelectedHint() const;
    // The number of the hint on the chosen line; -1 with none. A question's hints need not be
    // numbered from 1 (the array's bounds come with the file), so the line's index plus one
    // can name another hint.
    int SelectedHintNumber() const;

    QTabWidget *SSTab1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

    void accept() override;
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_cancelled = false;
    QList<int> m_hintNumbers; // per line
};
