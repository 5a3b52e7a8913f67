#pragma once

#include "reports/ReportModel.h"

#include <QTableWidget>

class QComboBox;
class QToolButton;

// The answers table of the report and final check windows: one row per answer row of the
// model. Columns (from 0): the result button, which shows the question; the right-answer button,
// or a plain cell where the row has none; the given answer, a drop-down list when it holds
// several items; the question text and the right answer, not shown.
class AnswerTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit AnswerTable(QWidget *parent = nullptr);

    // Empties the table and adds one row per answer row.
    void fill(const QList<ReportAnswerRow> &rows);

    // True when some row shows a result picture (column 1) or has a right-answer button.
    bool hasResultPictures() const;
    bool hasRightAnswerButtons() const;

    QToolButton *resultButton(int row) const;
    QToolButton *rightAnswerButton(int row) const; // nullptr for a plain cell
    QComboBox *givenList(int row) const; // nullptr for a plain cell
    // The given answer as its cell shows it: the text, or a list's items joined by Tab.
    QString givenText(int row) const;

private:
    void showQuestion(int row);
    void showRightAnswer(int row);
    void cellClicked(int row, int column);

    QList<ReportAnswerRow> m_rows;
};
