/*
 * Shows the answers of a report as a table in which clicks open message boxes. fill keeps the rows
 * in m_rows and builds the cells from them; the buttons carry their row number, and showQuestion
 * and showRightAnswer look the texts up in m_rows by that number. Table rows and m_rows must
 * therefore stay in the same order, with no sorting or row changes outside fill. The accessors
 * tell a button or list from a plain cell by the type of the cell's widget.
 */
#include "AnswerTable.h"

#include "reports/forms/ResultFormParts.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"

#include <QComboBox>
#include <QHeaderView>
#include <QToolButton>

AnswerTable::AnswerTable(QWidget *parent)
    : QTableWidget(0, 5, parent)
{
    setObjectName(QStringLiteral("fpSpread2"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Columns keep their twips, however narrow.
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setColumnWidth(0, twipsToPixels(225));
    setColumnWidth(1, twipsToPixels(225));
    setColumnWidth(2, twipsToPixels(4260));
    setColumnHidden(3, true);
    setColumnHidden(4, true);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(300));
    setWordWrap(false);
    // The slot has the name of the base class's signal and hides it, so both need their class name
    // here; an unqualified cellClicked would mean the slot.
    connect(this, &QTableWidget::cellClicked, this, &AnswerTable::cellClicked);
}

void AnswerTable::fill(const QList<ReportAnswerRow> &rows)
{
    clearContents();
    // Taking the row count to zero removes the old buttons and lists with their rows; their
    // handlers hold row numbers of the previous fill.
    setRowCount(0);
    m_rows = rows;
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ReportAnswerRow &row = rows.at(r);
        auto *result = new QToolButton(this);
        result->setObjectName(QStringLiteral("resultButton"));
        result->setAutoRaise(false);
        // Without a picture the button is still there, blank, because it is the way to the
        // question text.
        if (row.showsResultPicture)
            result->setIcon(ResultPicture(int(row.resultClass)));
        result->setToolTip(QStringLiteral("Domanda"));
        connect(result, &QToolButton::clicked, this, [this, r] { showQuestion(r); });
        setCellWidget(r, 0, result);

        if (row.hasRightAnswerButton) {
            auto *right = new QToolButton(this);
            right->setObjectName(QStringLiteral("rightAnswerButton"));
            right->setText(QStringLiteral("?"));
            right->setToolTip(QStringLiteral("Risposta esatta"));
            connect(right, &QToolButton::clicked, this, [this, r] { showRightAnswer(r); });
            setCellWidget(r, 1, right);
        } else {
            // An item in place of a widget makes rightAnswerButton return nullptr for this row.
            setItem(r, 1, new QTableWidgetItem);
        }

        if (ReportAnswerRow::isList(row.given)) {
            auto *list = new QComboBox(this);
            list->addItems(ReportAnswerRow::itemsOf(row.given));
            list->setCurrentIndex(0);
            setCellWidget(r, 2, list);
        } else {
            auto *given = new QTableWidgetItem(row.given);
            given->setToolTip(row.given);
            setItem(r, 2, given);
        }
        setItem(r, 3, new QTableWidgetItem(row.questionText));
        setItem(r, 4, new QTableWidgetItem(row.right));
    }
}

bool AnswerTable::hasResultPictures() const
{
    for (const ReportAnswerRow &row : m_rows) {
        if (row.showsResultPicture)
            return true;
    }
    return false;
}

bool AnswerTable::hasRightAnswerButtons() const
{
    for (const ReportAnswerRow &row : m_rows) {
        if (row.hasRightAnswerButton)
            return true;
    }
    return false;
}

QToolButton *AnswerTable::resultButton(int row) const
{
    return qobject_cast<QToolButton *>(cellWidget(row, 0));
}

QToolButton *AnswerTable::rightAnswerButton(int row) const
{
    return qobject_cast<QToolButton *>(cellWidget(row, 1));
}

QComboBox *AnswerTable::givenList(int row) const
{
    return qobject_cast<QComboBox *>(cellWidget(row, 2));
}

QString AnswerTable::givenText(int row) const
{
    if (const QComboBox *list = givenList(row)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items.join(QLatin1Char('\t'));
    }
    const QTableWidgetItem *cell = item(row, 2);
    return cell ? cell->text() : QString();
}

void AnswerTable::showQuestion(int row)
{
    NormalPointerScope normal;
    // value() gives a default row for a number out of range, where at() would require a valid one.
    MsgBox(m_rows.value(row).questionText, MessageButtons::Ok, MessageIcon::Information,
           QStringLiteral("Domanda"));
}

void AnswerTable::showRightAnswer(int row)
{
    const QString right = m_rows.value(row).right;
    NormalPointerScope normal;
    MsgBox(ReportAnswerRow::itemsOf(right).join(QStringLiteral("\r\n")), MessageButtons::Ok,
           MessageIcon::Information, QStringLiteral("Risposta esatta"));
}

void AnswerTable::cellClicked(int row, int column)
{
    // The buttons of columns 0 and 1 have their own handlers, and a drop-down list lets the user
    // see its items. What remains is a plain answer, which may be cut off in its column since the
    // table does not wrap words.
    if (column != 2 || givenList(row))
        return;
    const QString text = givenText(row);
    if (text.isEmpty())
        return;
    NormalPointerScope normal;
    MsgBox(text, MessageButtons::Ok, MessageIcon::Information, ApplicationTitle());
}
