/*
 * Edits table cells according to a type given to each position: whole or decimal number, text,
 * mask, date, time or list. The grid holds the types; its delegate looks them up to build an
 * editor, fills the editor from the displayed text, and on commit turns the input back into
 * display text, which reaches the model only if the type accepts it. A cell's type has to be set
 * before its text, since the text is formatted by the type in force at that moment. Date cells use
 * a small composite editor that can open a modal calendar, and both can vanish while that calendar
 * runs.
 */
#include "TypedGrid.h"

#include "Platform/ProgramLocale.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>
#include <optional>

namespace {

// A line edit that takes only the beginnings of texts fitting a mask, and adds the mask's
// literals as the user reaches them.
class MaskValidator final : public QValidator
{
public:
    MaskValidator(const QString &mask, QObject *parent)
        : QValidator(parent)
        , m_mask(mask)
    { }

    // Decides on every edit whether the text may stand. Text that cannot begin a match is refused
    // outright, a partial match is Intermediate so that typing can go on, and an empty text is
    // Acceptable so that a cell can be cleared.
    State validate(QString &input, int &pos) const override
    {
        if (!MaskFitsPrefix(m_mask, input))
            return Invalid;
        const QString completed = MaskWithLiterals(m_mask, input);
        // Literals are added only when the cursor is at the end, so an edit in the middle of the
        // text does not make it grow. The cursor then moves past them, ready for the next typed
        // character.
        if (completed.size() != input.size() && pos == input.size()) {
            input = completed;
            pos = int(input.size());
        }
        return input.isEmpty() || MaskFitsWhole(m_mask, input) ? Acceptable : Intermediate;
    }

private:
    QString m_mask;
};

// The day kept when the month or year changes: the same, or the month's last.
QDate clampedDate(int year, int month, int day)
{
    // For example, 31 January moved to February 2023 gives qMin(31, 28), the 28th; without the
    // limit the date would be invalid.
    return QDate(year, month, qMin(day, QDate(year, month, 1).daysInMonth()));
}

// Rounds to the nearest whole number with halves going down: 2.6 gives ceil(2.1) = 3 and 2.5 gives
// ceil(2.0) = 2. Infinities and NaN give 0.
int spinBound(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return int(std::clamp(std::ceil(value - 0.5), double(INT_MIN), double(INT_MAX)));
}

} // namespace

TypedGrid::TypedGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setItemDelegate(new TypedCellDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

// Keeps the type by position, apart from the item, so a cell can have a type before it has an
// item. Text already in the cell is not formatted anew.
void TypedGrid::setCellType(int row, int column, const GridCellType &type)
{
    m_types.insert({row, column}, type);
}

GridCellType TypedGrid::cellType(int row, int column) const
{
    // A position that was given no type yields a default-constructed GridCellType.
    return m_types.value({row, column});
}

// Shows a text as the cell's type displays it. A text the type refuses empties the cell, unlike an
// edit by the user, which then leaves the old content in place.
void TypedGrid::setCellText(int row, int column, const QString &text)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(GridCellDisplayFromText(cellType(row, column), text).value_or(QString()));
}

// The same as setCellText, but the input goes through the conversion from a value instead of from
// a text.
void TypedGrid::setCellValue(int row, int column, const QString &value)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(GridCellDisplayFromValue(cellType(row, column), value).value_or(QString()));
}

QString TypedGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

// Returns the editor on the current cell, or null when the grid is not editing.
QWidget *TypedGrid::openEditor() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    return indexWidget(currentIndex());
}

void TypedGrid::commitOpenEditor()
{
    if (QWidget *editor = openEditor()) {
        // Committing comes first, while the editor still holds the input; closing it alone would
        // drop what was typed.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TypedGrid::keyPressEvent(QKeyEvent *event)
{
    // Only for a grid with no open editor; while one is open, the delegate's event filter handles
    // Enter and calls enterPressed() itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && state() != QAbstractItemView::EditingState) {
        enterPressed();
        event->accept();
        return;
    }
    // On a list or date cell the keys of a drop-down (F4, Alt+Down, Alt+Up) open its editor
    // with the list or the calendar shown, as they do in the open editor.
    const bool dropKey = (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)
        || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
            && event->modifiers() == Qt::AltModifier);
    // With no current cell the kind falls back to Default, so a drop-down key goes on to the base
    // class.
    const GridCellKind kind = currentIndex().isValid()
        ? cellType(currentRow(), currentColumn()).kind
        : GridCellKind::Default;
    if (dropKey && state() != QAbstractItemView::EditingState
        && (kind == GridCellKind::List || kind == GridCellKind::Date)) {
        event->accept();
        // The edit() call creates the editor at once, which is why openEditor() can find it on the
        // next line.
        edit(currentIndex(), QAbstractItemView::EditKeyPressed, nullptr);
        if (auto *combo = qobject_cast<QComboBox *>(openEditor())) {
            combo->showPopup();
        } else if (auto *date = qobject_cast<GridDateEditor *>(openEditor())) {
            // Once this key is handled and the editor is on the screen.
            QMetaObject::invokeMethod(
                date,
                [editor = QPointer<GridDateEditor>(date)] {
                    // The queued call runs later, when the editor may already have been closed and
                    // destroyed; the QPointer is then null.
                    if (editor)
                        editor->openCalendar();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TypedGrid::enterPressed()
{
    const int row = currentRow();
    // In an empty grid the current row is -1 and rowCount() - 1 is -1 too, so Enter emits the
    // signal. In a grid of three rows with no current cell, -1 is below 2 and the cursor goes to
    // row 0, column 0.
    if (row >= rowCount() - 1) {
        emit EnterInLastRow();
        return;
    }
    setCurrentCell(row + 1, qMax(0, currentColumn()));
}

TypedCellDelegate::TypedCellDelegate(TypedGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{ }

QWidget *TypedCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const GridCellType type = m_grid->cellType(index.row(), index.column());
    switch (type.kind) {
    case GridCellKind::Integer: {
        auto *spin = new QSpinBox(parent);
        // The bounds of the type are doubles, so they are brought to int here; the spin box then
        // keeps the value between them.
        spin->setRange(spinBound(type.minimum), spinBound(type.maximum));
        spin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        spin->setObjectName(QStringLiteral("IntegerCell"));
        return spin;
    }
    case GridCellKind::Decimal: {
        auto *edit = new QLineEdit(parent);
        // The validator checks only the form of the number, with the separators of NumberLocale().
        // The type's range is not given to it; a number is judged against the type when
        // setModelData converts the text.
        auto *validator = new QDoubleValidator(edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(NumberLocale());
        edit->setValidator(validator);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit->setObjectName(QStringLiteral("DecimalCell"));
        return edit;
    }
    case GridCellKind::Text: {
        auto *edit = new QLineEdit(parent);
        // A maxLength of 0 or less leaves the line edit's own limit in force.
        if (type.maxLength > 0)
            edit->setMaxLength(type.maxLength);
        edit->setObjectName(QStringLiteral("TextCell"));
        return edit;
    }
    case GridCellKind::Masked: {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new MaskValidator(type.mask, edit));
        edit->setPlaceholderText(type.mask);
        edit->setObjectName(QStringLiteral("MaskedCell"));
        return edit;
    }
    case GridCellKind::Date: {
        auto *editor = new GridDateEditor(m_grid->calendarTexts(), type.minimumDate, parent);
        editor->setObjectName(QStringLiteral("DateCell"));
        // The view installs the delegate's filter on the editor it receives, but the keys go to
        // the date box inside it, so the box needs the filter as well. Qt runs the filter
        // installed last first, so this one sees a key before GridDateEditor's own and must let
        // the drop-down keys through. The cast is there because createEditor is const.
        editor->edit()->installEventFilter(const_cast<TypedCellDelegate *>(this));
        return editor;
    }
    case GridCellKind::Time: {
        auto *edit = new QTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        edit->setObjectName(QStringLiteral("TimeCell"));
        return edit;
    }
    case GridCellKind::List: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        // A typed text that is not in the list stays in the edit line only; it does not become an
        // entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(type.items);
        combo->setObjectName(QStringLiteral("ListCell"));
        return combo;
    }
    case GridCellKind::Default:
        break;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setObjectName(QStringLiteral("DefaultCell"));
    return editor;
}

// Fills the editor from the cell's displayed text. Editors that cannot show "nothing" get a
// starting value, and a mark tells setModelData whether the user has changed it.
void TypedCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->setValue(text.toInt());
        // A number box always has a value, so an empty cell is shown by clearing its text.
        // setModelData looks at the text again to tell empty from 0.
        if (text.isEmpty())
            spin->clear();
    } else if (auto *date = qobject_cast<GridDateEditor *>(editor)) {
        const QDate value = GridDateFromText(text);
        // An empty cell opens on today. GridDateEditor::setDate does not count as a change, so
        // closing the editor without touching it leaves the cell empty.
        date->setDate(value.isValid() ? value : QDate::currentDate());
    } else if (auto *time = qobject_cast<QTimeEdit *>(editor)) {
        const QTime value = GridTimeFromText(text);
        time->setTime(value.isValid() ? value : QTime(0, 0));
        // The mark is set only for an empty cell, and the connection is made after setTime so that
        // loading does not clear it. An empty cell opened at 00:00:00 and left alone therefore
        // stays empty.
        time->setProperty("untouched", text.isEmpty());
        connect(time, &QTimeEdit::timeChanged, time,
                [time] { time->setProperty("untouched", false); });
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The entry that the cell shows is the current one, so that Down and Up step on from
        // it; a typed text that is no entry is kept as it is. A key that opened the editor
        // types over the whole text, as in the other cells.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // This has to follow setCurrentIndex, which rewrites the edit line and empties it when
        // findText returned -1.
        combo->setEditText(text);
        if (QLineEdit *line = combo->lineEdit())
            line->selectAll();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

// Turns the editor's content into text, has the cell's type check and format it, and stores the
// result as display text. Dates and times left untouched return early, so a starting value is not
// written as if the user had chosen it.
void TypedCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const GridCellType type = m_grid->cellType(index.row(), index.column());
    QString text;
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // A cleared box gives an empty text although value() still returns a number; a typed 0
        // gives "0".
        text = spin->cleanText().isEmpty() ? QString() : QString::number(spin->value());
    } else if (auto *date = qobject_cast<GridDateEditor *>(editor)) {
        if (!date->touched())
            return;
        text = GridDateText(date->edit()->date());
    } else if (auto *time = qobject_cast<QTimeEdit *>(editor)) {
        if (time->property("untouched").toBool())
            return;
        text = GridTimeText(time->time());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        text = combo->currentText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        text = line->text();
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A text the cell's type refuses (an incomplete mask, a number out of range) leaves the
    // cell as it was.
    const std::optional<QString> shown = GridCellDisplayFromText(type, text);
    if (shown)
        model->setData(index, *shown, Qt::DisplayRole);
}

// Makes Enter store the input, close the editor and move down a row, for plain editors and for the
// box inside a date editor alike.
bool TypedCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // The date editor's inner box reports Enter for its editor; its other events (focus moves
    // inside the editor) are the editor's own.
    const bool innerDateBox = widget && qobject_cast<GridDateEditor *>(widget->parentWidget());
    QWidget *editor = innerDateBox ? widget->parentWidget() : widget;
    if (editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The order matters: the input is stored while the editor is open, and only then does
            // the current cell move. Returning true keeps the key from the base class, which has
            // its own handling of Enter.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_grid->enterPressed();
            return true;
        }
    }
    // Passed to the base class, a focus change of the inner box would be taken for leaving the
    // whole editor and could close it.
    if (innerDateBox)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

GridDateEditor::GridDateEditor(const GridCalendarTexts &texts, const QDate &minimum,
                               QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
{
    m_edit = new QDateEdit(this);
    m_edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    if (minimum.isValid())
        m_edit->setMinimumDate(minimum);
    m_edit->setCalendarPopup(false);
    m_edit->installEventFilter(this);
    m_drop = new QToolButton(this);
    m_drop->setArrowType(Qt::DownArrow);
    // The button takes no focus, so clicking it does not pull the keyboard out of the date box.
    m_drop->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_drop);
    // The view gives focus to the editor as a whole; the proxy sends it on to the box where the
    // date is typed.
    setFocusProxy(m_edit);
    connect(m_drop, &QToolButton::clicked, this, &GridDateEditor::openCalendar);
    // Only changes made after loading count as the user's; m_loading is true while setDate runs.
    connect(m_edit, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            m_touched = true;
    });
}

void GridDateEditor::setDate(const QDate &date)
{
    m_loading = true;
    m_edit->setDate(date);
    m_loading = false;
}

// Runs the calendar below the editor and takes over its date when it is confirmed. exec() runs an
// event loop of its own, so nothing reached through this object may be used afterwards until self
// has been checked.
void GridDateEditor::openCalendar()
{
    // The grid can close this editor while the calendar is open (the window closed under it,
    // a key sent to the editor): the editor, and the calendar with it, are then gone.
    const QPointer<GridDateEditor> self(this);
    const QPointer<QWidget> owner = parentWidget();
    const QPointer<GridCalendarPopup> popup
        = new GridCalendarPopup(m_texts, m_edit->date(), m_edit->minimumDate(), this);
    popup->move(mapToGlobal(QPoint(0, height())));
    const int result = popup->exec();
    if (!self) {
        // The keyboard goes back to where the editor was (a grid's cells).
        if (owner && !QApplication::focusWidget())
            owner->setFocus();
        return;
    }
    if (popup) {
        if (result == QDialog::Accepted) {
            m_edit->setDate(popup->date());
            // Set by hand because dateChanged is not emitted when the picked date equals the one
            // shown. An empty cell opens on today, and confirming today must still write it.
            m_touched = true;
        }
        delete popup;
    }
    m_edit->setFocus();
}

bool GridDateEditor::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4
            || ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)
                && (key->modifiers() & Qt::AltModifier))) {
            // Consuming the key also keeps the date box from stepping the day, month or year on
            // Alt+Up and Alt+Down.
            openCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

GridCalendarPopup::GridCalendarPopup(const GridCalendarTexts &texts, const QDate &date,
                                     const QDate &minimum, QWidget *parent)
    : QDialog(parent, Qt::Popup)
    , m_date(date.isValid() ? date : QDate::currentDate())
    , m_minimum(minimum)
{
    setObjectName(QStringLiteral("GridCalendarPopup"));
    // The name lists arrive as tab-separated texts. Days are indexed from Sunday as 0 and months
    // from January as 0.
    m_longDays = texts.longDays.split(u'\t');
    m_shortMonths = texts.shortMonths.split(u'\t');
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("Month"));
    m_month->addItems(texts.longMonths.split(u'\t'));
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("Year"));
    m_year->setRange(minimum.isValid() ? minimum.year() : 1, 9999);
    // Six weeks are needed at most: a month of 31 days starting on Saturday has 6 blank cells
    // before it, and 6 + 31 = 37 exceeds the 35 cells of five weeks.
    m_days = new QTableWidget(6, 7, this);
    m_days->setObjectName(QStringLiteral("Days"));
    m_days->setHorizontalHeaderLabels(texts.shortDays.split(u'\t'));
    m_days->verticalHeader()->hide();
    m_days->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_days->setSelectionMode(QAbstractItemView::SingleSelection);
    m_days->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_days->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 0; column < 7; ++column) {
        if (QTableWidgetItem *header = m_days->horizontalHeaderItem(column))
            header->setToolTip(m_longDays.value(column));
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(texts.okCaption, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Ok"));
    QPushButton *cancel = buttons->addButton(texts.cancelCaption, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    ok->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_month, 1);
    top->addWidget(m_year);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addLayout(top);
    layout->addWidget(m_days, 1);
    layout->addWidget(buttons);
    resize(300, 240);

    // Month and year are set before their signals are connected, so filling them does not run the
    // handlers on a half-built popup.
    m_month->setCurrentIndex(m_date.month() - 1);
    m_year->setValue(m_date.year());
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int month) {
        // The combo box counts months from 0 and QDate from 1; an index of -1 means no month is
        // selected.
        if (month >= 0)
            m_date = clampedDate(m_date.year(), month + 1, m_date.day());
        showMonth();
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        m_date = clampedDate(year, m_date.month(), m_date.day());
        showMonth();
    });
    connect(m_days, &QTableWidget::cellClicked, this, &GridCalendarPopup::pick);
    connect(m_days, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        pick(row, column);
        // The item is fetched again because pick() may have rebuilt the table and deleted the item
        // that was clicked. A blank or disabled cell does not close the calendar.
        if (m_days->item(row, column) && m_days->item(row, column)->flags() & Qt::ItemIsEnabled)
            accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The keyboard starts on the days, as in any drop-down calendar: the arrows move by a day
    // or a week, Page Up and Page Down by a month, Home and End to the month's first and last
    // day; Enter confirms the date, Escape keeps the one there was.
    m_days->installEventFilter(this);
    m_days->setFocus();
    showMonth();
}

bool GridCalendarPopup::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_days && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys on the number pad carry KeypadModifier, so they are accepted too; other
        // combinations go to the base class.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            std::optional<QDate> moved;
            switch (key->key()) {
            case Qt::Key_Left:
                moved = m_date.addDays(-1);
                break;
            case Qt::Key_Right:
                moved = m_date.addDays(1);
                break;
            case Qt::Key_Up:
                moved = m_date.addDays(-7);
                break;
            case Qt::Key_Down:
                moved = m_date.addDays(7);
                break;
            case Qt::Key_PageUp:
                // addMonths keeps the day within the month reached: a month after 31 January 2023
                // is 28 February.
                moved = m_date.addMonths(-1);
                break;
            case Qt::Key_PageDown:
                moved = m_date.addMonths(1);
                break;
            case Qt::Key_Home:
                moved = QDate(m_date.year(), m_date.month(), 1);
                break;
            case Qt::Key_End:
                moved = QDate(m_date.year(), m_date.month(), m_date.daysInMonth());
                break;
            default:
                break;
            }
            // A recognised key is consumed even when the date cannot be shown, so the table does
            // not move its own current cell away from m_date. The limit of 9999 is that of the
            // year box.
            if (moved) {
                if (moved->isValid() && moved->year() <= 9999)
                    showDate(*moved);
                return true;
            }
        }
    }
    return QDialog::eventFilter(object, event);
}

// Moves to any date, changing the month and year boxes along with it: Down on 28 January shows 4
// February. A date before the minimum becomes the minimum before the boxes are set.
void GridCalendarPopup::showDate(const QDate &date)
{
    m_date = m_minimum.isValid() && date < m_minimum ? m_minimum : date;
    {
        // Without the blockers, each box that changes would run its handler and rebuild the days;
        // this way they are built once, below.
        const QSignalBlocker month(m_month);
        const QSignalBlocker year(m_year);
        m_month->setCurrentIndex(m_date.month() - 1);
        m_year->setValue(m_date.year());
    }
    showMonth();
}

void GridCalendarPopup::showMonth()
{
    if (m_minimum.isValid() && m_date < m_minimum)
        m_date = m_minimum;
    const QDate first(m_date.year(), m_date.month(), 1);
    // Weeks begin on Sunday: Qt numbers Monday 1 to Sunday 7.
    const int lead = first.dayOfWeek() % 7;
    // Deletes the day items but keeps the weekday headers. Pointers to items taken before this
    // call are no longer valid.
    m_days->clearContents();
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const int cell = lead + day - 1;
        auto *item = new QTableWidgetItem(QString::number(day));
        item->setTextAlignment(Qt::AlignCenter);
        const QDate date(first.year(), first.month(), day);
        // Days before the minimum stay visible but get no flags; pick() and the double click test
        // for that.
        if (m_minimum.isValid() && date < m_minimum)
            item->setFlags(Qt::NoItemFlags);
        m_days->setItem(cell / 7, cell % 7, item);
        if (day == m_date.day())
            m_days->setCurrentCell(cell / 7, cell % 7);
    }
    m_caption->setText(QStringLiteral("%1 %2 %3 %4")
                           .arg(m_longDays.value(m_date.dayOfWeek() % 7))
                           .arg(m_date.day())
                           .arg(m_shortMonths.value(m_date.month() - 1))
                           .arg(m_date.year()));
}

// Takes the clicked day within the month of m_date. Blank cells and days before the minimum are
// ignored.
void GridCalendarPopup::pick(int row, int column)
{
    const QTableWidgetItem *item = m_days->item(row, column);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // The day number is read from the item before showMonth(), which deletes the item.
    m_date = QDate(m_date.year(), m_date.month(), item->text().toInt());
    showMonth();
}
