#include "ClozeFrm.h"

#include "TwipsGeometry.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/Questionnaire.h"
#include "core/forms/WindowHelpers.h"
#include "engine/RunState.h"
#include "engine/TextMatching.h"
#include "engine/services/EngineServices.h"
#include "engine/services/TextBlocks.h"
#include "question/AnswerInput.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int ChoicePage = 0;
constexpr int TextPage = 1;
constexpr int TabRowTwips = 330; // the tab captions' row above a page

} // namespace

ClozeFrm::ClozeFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ClozeFrm"));
    setWindowTitle(QStringLiteral("Risposta..."));
    setModal(true);
    setFixedSize(twipsToPixels(4530), twipsToPixels(3960));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    setTwipsGeometry(fpTabPro1, QRect(120, 120, 4335, 3255));
    // Only the page of the gap's kind shows: its tab has nothing to switch to and is no stop
    // for Tab.
    fpTabPro1->tabBar()->setFocusPolicy(Qt::NoFocus);

    auto *choicePage = new QWidget;
    fpTabPro1->addTab(choicePage, QStringLiteral("Risposta"));
    Option1[0] = new QRadioButton(QStringLiteral("Nessuna risposta"), choicePage);
    Option1[1] = new QRadioButton(QStringLiteral("Seleziona la risposta"), choicePage);
    setTwipsGeometry(Option1[0], QRect(120, 480 - TabRowTwips, 3900, 285));
    setTwipsGeometry(Option1[1], QRect(120, 800 - TabRowTwips, 3900, 285));
    m_choiceOptions = new QButtonGroup(this);
    m_choiceOptions->addButton(Option1[0], 0);
    m_choiceOptions->addButton(Option1[1], 1);
    Picture1 = new QWidget(choicePage);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setTwipsGeometry(Picture1, QRect(120, 1140 - TabRowTwips, 4035, 2040));
    fpSpread1 = new QTableWidget(0, 2, Picture1);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setGeometry(Picture1->rect());
    fpSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fpSpread1->setSelectionMode(QAbstractItemView::NoSelection);
    // The keyboard reaches the alternatives too: Up and Down go from row to row, Space turns
    // the row's box over as a click on it does, Enter ticks the row and closes the dialog as a
    // double-click on it does. Tab leaves the grid at once, rather than going from cell to
    // cell.
    fpSpread1->setFocusPolicy(Qt::StrongFocus);
    fpSpread1->setTabKeyNavigation(false);
    fpSpread1->installEventFilter(this);
    fpSpread1->verticalHeader()->hide();
    fpSpread1->horizontalHeader()->hide();
    fpSpread1->setShowGrid(true);
    fpSpread1->setColumnWidth(0, twipsToPixels(360));
    fpSpread1->horizontalHeader()->setStretchLastSection(true);
    fpSpread1->setWordWrap(false);

    Picture2 = new QWidget;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    fpTabPro1->addTab(Picture2, QStringLiteral("Risposta"));
    Option2[0] = new QRadioButton(QStringLiteral("Nessuna risposta"), Picture2);
    Option2[1] = new QRadioButton(QStringLiteral("Inserisci la risposta"), Picture2);
    setTwipsGeometry(Option2[0], QRect(120, 480 - TabRowTwips, 3900, 285));
    setTwipsGeometry(Option2[1], QRect(120, 800 - TabRowTwips, 3900, 285));
    Option2[0]->setChecked(true);
    Text1 = new QLineEdit(Picture2);
    Text1->setObjectName(QStringLiteral("Text1"));
    setTwipsGeometry(Text1, QRect(120, 1200 - TabRowTwips, 4035, 315));
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
    }

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    setTwipsGeometry(Command1, QRect(1680, 3480, 1335, 375));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    setTwipsGeometry(Command2, QRect(3120, 3480, 1335, 375));

    connect(Command1, &QPushButton::clicked, this, &ClozeFrm::okPressed);
    connect(Command2, &QPushButton::clicked, this, &ClozeFrm::cancelPressed);
    connect(fpSpread1, &QTableWidget::cellClicked, this, &ClozeFrm::gridClicked);
    connect(fpSpread1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0)
            okPressed();
    });
    connect(Option1[0], &QRadioButton::clicked, this, &ClozeFrm::clearTicks);
    connect(Option2[1], &QRadioButton::clicked, this,
            [this] { Text1->setFocus(Qt::OtherFocusReason); });
    connect(Text1, &QLineEdit::textChanged, this, [this] {
        if (!Option2[1]->isChecked())
            Option2[1]->setChecked(true);
    });
    Option1[0]->installEventFilter(this);
    Option2[0]->installEventFilter(this);
    Text1->installEventFilter(this);

    CenterForm(this);
}

void ClozeFrm::setRecordIndex(int position)
{
    m_questionIndex = AppRunState().questionAt(position);
}

void ClozeFrm::setFieldNumber(int number)
{
    const Questionnaire &qn = AppQuestionnaire().data();
    const QString mask = qn.Questions.contains(m_questionIndex)
        ? qn.Questions[m_questionIndex].ClozeChoiceMask
        : QString();
    // A gap beyond the mask is a text gap.
    m_choiceGap = number >= 1 && number <= mask.size() && mask.at(number - 1) == u'1';
    fpSpread1->setRowCount(0);
    if (m_choiceGap) {
        TextBlocks *texts = AppEngineServices().texts;
        // A block that cannot be read offers no alternative.
        const QStringList alternatives = SplitAlternatives(
            texts ? texts->answerBlockPlainText(m_questionIndex, number) : QString());
        fpSpread1->setRowCount(int(alternatives.size()));
        for (int r = 0; r < alternatives.size(); ++r) {
            auto *tick = new QTableWidgetItem;
            tick->setFlags(Qt::ItemIsEnabled);
            tick->setData(Qt::CheckStateRole, Qt::Unchecked);
            fpSpread1->setItem(r, 0, tick);
            auto *text = new QTableWidgetItem(alternatives.at(r));
            text->setFlags(Qt::ItemIsEnabled);
            fpSpread1->setItem(r, 1, text);
        }
        // The options say what the gap holds, as on the text page: "Nessuna risposta" until
        // the answer ticks an alternative (setAnswerText).
        Option1[0]->setChecked(true);
    }
    fpTabPro1->setTabVisible(m_choiceGap ? TextPage : ChoicePage, false);
    fpTabPro1->setTabVisible(m_choiceGap ? ChoicePage : TextPage, true);
    fpTabPro1->setCurrentIndex(m_choiceGap ? ChoicePage : TextPage);
}

void ClozeFrm::setAnswerText(const QString &text)
{
    if (IsGapPlaceholder(text))
        return;
    if (!m_choiceGap) {
        Text1->setText(text);
        return;
    }
    for (int r = 0; r < fpSpread1->rowCount(); ++r) {
        if (fpSpread1->item(r, 1)->text() == text) {
            gridClicked(r, 1);
            return;
        }
    }
}

QString ClozeFrm::AnswerText() const
{
    if (!m_choiceGap)
        return Text1->text();
    for (int r = 0; r < fpSpread1->rowCount(); ++r) {
        if (rowTicked(r))
            return fpSpread1->item(r, 1)->text();
    }
    return {};
}

bool ClozeFrm::rowTicked(int row) const
{
    const QTableWidgetItem *tick = fpSpread1->item(row, 0);
    return tick && tick->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ClozeFrm::setRowTicked(int row, bool ticked)
{
    if (QTableWidgetItem *tick = fpSpread1->item(row, 0))
        tick->setData(Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
}

void ClozeFrm::clearTicks()
{
    for (int r = 0; r < fpSpread1->rowCount(); ++r)
        setRowTicked(r, false);
}

void ClozeFrm::selectOption(QRadioButton *option)
{
    if (!option->isChecked())
        option->setChecked(true);
}

void ClozeFrm::gridClicked(int row, int column)
{
    if (row < 0 || row >= fpSpread1->rowCount())
        return;
    // A click on the text ticks its row; a click on the box turns it over. Either way at most
    // one row stays ticked, and the options follow whether one is.
    const bool wasTicked = rowTicked(row);
    const bool ticked = column == 1 ? true : !wasTicked;
    for (int r = 0; r < fpSpread1->rowCount(); ++r)
        setRowTicked(r, r == row && ticked);
    selectOption(ticked ? Option1[1] : Option1[0]);
}

void ClozeFrm::okPressed()
{
    setPointer(PointerShape::Busy);
    if (!m_choiceGap && Option2[0]->isChecked())
        Text1->clear();
    if (m_choiceGap && Option1[0]->isChecked())
        clearTicks();
    hide();
}

void ClozeFrm::cancelPressed()
{
    setPointer(PointerShape::Busy);
    m_cancelPressed = true;
    hide();
}

void ClozeFrm::reject()
{
    cancelPressed();
}

void ClozeFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
    // Opened from the keyboard, the dialog shows where the keyboard is from the start, as the
    // window it was opened from does.
    if (parentWidget() && parentWidget()->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        setAttribute(Qt::WA_KeyboardFocusChange);
    // The keyboard starts where the answer is given: on the alternatives (the ticked one, see
    // the grid's FocusIn) or in the text box.
    QTimer::singleShot(0, this, [form = QPointer<ClozeFrm>(this)] {
        if (!form || !form->isVisible())
            return;
        if (form->m_choiceGap && form->fpSpread1->rowCount() > 0)
            form->fpSpread1->setFocus(Qt::OtherFocusReason);
        else if (form->m_choiceGap)
            form->Command1->setFocus(Qt::OtherFocusReason);
        else
            form->Text1->setFocus(Qt::OtherFocusReason);
    });
}

void ClozeFrm::closeEvent(QCloseEvent *event)
{
    // The close box answers as "&Annulla" and only hides the dialog; its caller deletes it.
    event->ignore();
    cancelPressed();
}

bool ClozeFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == Option1[0] || watched == Option2[0])) {
        okPressed();
        return true;
    }
    if (watched == fpSpread1 && event->type() == QEvent::FocusIn && fpSpread1->rowCount() > 0
        && !fpSpread1->currentIndex().isValid()) {
        int row = 0;
        while (row + 1 < fpSpread1->rowCount() && !rowTicked(row))
            ++row;
        fpSpread1->setCurrentCell(rowTicked(row) ? row : 0, 1);
    }
    if (watched == fpSpread1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = fpSpread1->currentRow();
        if (key->key() == Qt::Key_Space && row >= 0) {
            if (!key->isAutoRepeat())
                gridClicked(row, 0);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 0) {
            gridClicked(row, 1);
            okPressed();
            return true;
        }
    }
    if (watched == Text1 && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, Text1, [box = QPointer<QLineEdit>(Text1)] {
            if (box && box->hasFocus())
                SelectAllText(box);
        });
    }
    return QDialog::eventFilter(watched, event);
}
