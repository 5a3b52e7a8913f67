#pragma once

#include "Platform/GridCells.h"

#include <QDialog>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QComboBox;
class QSpinBox;
class QDateEdit;
class QTableWidget;
class QToolButton;

// The names a grid's pop-up calendar shows. Each list is one text with its names separated by
// Tab characters: seven day names from Sunday, twelve month names from January.
struct GridCalendarTexts
{
    QString shortDays;
    QString longDays;
    QString shortMonths;
    QString longMonths;
    QString okCaption;
    QString cancelCaption;
};

// A grid of cells with types: each cell edits through the editor of its GridCellType and keeps
// only what its type accepts. Rows and columns are counted from 0 as in the table widget.
class TypedGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit TypedGrid(QWidget *parent = nullptr);

    void setCellType(int row, int column, const GridCellType &type);
    GridCellType cellType(int row, int column) const;
    // The text a cell shows. A text its type does not take leaves the cell empty.
    void setCellText(int row, int column, const QString &text);
    // The cell's stored value (see GridCellDisplayFromValue); one its type refuses leaves the
    // cell empty.
    void setCellValue(int row, int column, const QString &value);
    QString cellText(int row, int column) const;

    void setCalendarTexts(const GridCalendarTexts &texts) { m_calendar = texts; }
    const GridCalendarTexts &calendarTexts() const { return m_calendar; }

    // Hands the text of an open cell editor to its cell and closes the editor.
    void commitOpenEditor();
    // The open cell editor, or nullptr.
    QWidget *openEditor() const;

signals:
    // Enter was pressed while the current row is the last one (an open editor is committed
    // first).
    void EnterInLastRow();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TypedCellDelegate;
    // Enter in a cell: the last row reports it, any other moves to the row below.
    void enterPressed();

    QHash<QPair<int, int>, GridCellType> m_types;
    GridCalendarTexts m_calendar;
};

// The editors of the typed cells.
class TypedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TypedCellDelegate(TypedGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TypedGrid *m_grid;
};

// The date editor: day, month and year with spin buttons, and a button (or Alt+Down, F4) that
// opens the pop-up calendar.
class GridDateEditor : public QWidget
{
    Q_OBJECT

public:
    GridDateEditor(const GridCalendarTexts &texts, const QDate &minimum, QWidget *parent);

    QDateEdit *edit() const { return m_edit; }
    QToolButton *dropButton() const { return m_drop; }
    // Opens the calendar; a date confirmed with its OK button becomes the editor's date.
    void openCalendar();
    // True once the user changed the date; an untouched editor leaves an empty cell empty.
    bool touched() const { return m_touched; }
    void setDate(const QDate &date);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    GridCalendarTexts m_texts;
    QDateEdit *m_edit;
    QToolButton *m_drop;
    bool m_touched = false;
    bool m_loading = false;
};

// The pop-up calendar: month and year, a month page of days under the short day names, and
// OK and Cancel buttons with the captions given.
class GridCalendarPopup : public QDialog
{
    Q_OBJECT

public:
    GridCalendarPopup(const GridCalendarTexts &texts, const QDate &date, const QDate &minimum,
                      QWidget *parent);

    QDate date() const { return m_date; }
    QComboBox *monthBox() const { return m_month; }
    QSpinBox *yearBox() const { return m_year; }
    QTableWidget *days() const { return m_days; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void showMonth();
    void showDate(const QDate &date);
    void pick(int row, int column);

    QDate m_date;
    QDate m_minimum;
    QComboBox *m_month;
    QSpinBox *m_year;
    QTableWidget *m_days;
    QStringList m_longDays;
    QStringList m_shortMonths;
    class QLabel *m_caption;
};
