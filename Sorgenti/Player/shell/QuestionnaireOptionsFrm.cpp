#include "QuestionnaireOptionsFrm.h"

#include "QuestionnaireOptionsRules.h"
#include "RuledPage.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>

namespace {

constexpr int generalTopic = 1084;
constexpr int advancedTopic = 1085;

// A count field that takes digits only and holds a number typed beyond its range to the range's
// end, instead of refusing the keystroke.
class CountBox final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override
    {
        const QString digits = input.trimmed();
        const bool allDigits = !digits.isEmpty()
            && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
        if (allDigits) {
            bool ok = false;
            const qlonglong value = digits.toLongLong(&ok);
            if (!ok || value > maximum()) {
                input = QString::number(maximum());
                pos = int(input.size());
                return QValidator::Acceptable;
            }
        }
        return QSpinBox::validate(input, pos);
    }
};

QLabel *heading(const QString &caption, QWidget *page, int left, int top, int width)
{
    auto *label = new QLabel(caption, page);
    RuledPage::place(label, left, top, width, 255);
    // A heading longer in this face than in the design's keeps its whole text.
    label->setFixedWidth(qMax(label->width(), label->sizeHint().width()));
    return label;
}

} // namespace

QuestionnaireOptionsFrm::QuestionnaireOptionsFrm(QuestionnaireDocument &document, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_document(document)
{
    setObjectName(QStringLiteral("QuestionnaireOptionsFrm"));
    setWindowTitle(QStringLiteral("Opzioni..."));
    setModal(true);
    setFixedSize(twipsToPixels(5400), twipsToPixels(5760));
    // The controls' twips were measured in an 8-point sans face of Arial's metrics.
    setFont(QFont(QStringLiteral("Arial"), 8));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 120, 120, 5175, 5055);
    buildGeneralPage();
    buildAdvancedPage();

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 1080, 5280, 1335, 375);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 2520, 5280, 1335, 375);
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 3960, 5280, 1335, 375);
    Command3->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &QuestionnaireOptionsFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        reject();
    });
    // The button opens the page's topic, as F1 does.
    connect(Command3, &QPushButton::clicked, this, [this] { ShowHelpTopic(m_helpTopic); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelpTopic(m_helpTopic); });
    connect(fpTabPro1, &QTabWidget::currentChanged, this,
            [this](int page) { m_helpTopic = page == 1 ? advancedTopic : generalTopic; });

    Load();
}

void QuestionnaireOptionsFrm::buildGeneralPage()
{
    auto *page = new RuledPage;
    page->setObjectName(QStringLiteral("General"));
    fpTabPro1->addTab(page, QStringLiteral("G&enerali"));

    page->addRule(585, 2280, 4875,
                  heading(QStringLiteral("Successione delle domande"), page, 240, 480, 2295));
    const QString order[] = {QStringLiteral("Visualizza le domande in ordine sequenziale"),
                             QStringLiteral("Visualizza le domande in ordine casuale")};
    for (int k = 0; k < 2; ++k) {
        Option2[std::size_t(k)] = new QRadioButton(order[k], page);
        Option2[std::size_t(k)]->setObjectName(QStringLiteral("Option2_%1").arg(k));
        RuledPage::place(Option2[std::size_t(k)], 480, 840 + 240 * k, 4455, 255);
    }

    page->addRule(1665, 1800, 4875,
                  heading(QStringLiteral("Verifica delle risposte"), page, 240, 1560, 1575));
    // Its own box, so that its options form a group apart from the order's.
    auto *box = new QWidget(page);
    box->setObjectName(QStringLiteral("Picture1_0"));
    RuledPage::place(box, 360, 1920, 4575, 1020);
    const QString modes[] = {QStringLiteral("Verifica immediatamente ogni risposta"),
                             QStringLiteral("Verifica alla fine tutte le risposte"),
                             QStringLiteral("Nessuna verifica")};
    for (int k = 0; k < 3; ++k) {
        QRadioButton *option = new QRadioButton(modes[k], box);
        option->setObjectName(QStringLiteral("Option1_%1").arg(k));
        PlaceTwips(option, 120, 240 * k, 4335, 255);
        connect(option, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                Option1_Click(k);
        });
        Option1[std::size_t(k)] = option;
    }
    Check1 = new QCheckBox(QStringLiteral("Mostra pulsanti di navigazione"), box);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 360, 750, 4095, 255);

    page->addRule(3105, 1035, 4875, heading(QStringLiteral("Visualizza"), page, 240, 3000, 795));
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    RuledPage::place(List1, 480, 3360, 2655, 960);
    for (const char16_t *item :
         {u"Domanda corrente", u"Domande totali", u"Punteggio parziale", u"Risposte esatte",
          u"Risposte errate", u"Risposte nulle", u"Suggerimenti rimasti", u"Errori rimasti"}) {
        auto *entry = new QListWidgetItem(QString::fromUtf16(item), List1);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        entry->setCheckState(Qt::Unchecked);
    }
    Combo2 = new QComboBox(page);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItem(QStringLiteral(" Visualizza in finestra"));
    Combo2->addItem(QStringLiteral(" Visualizza sulla barra di stato"));
    RuledPage::place(Combo2, 480, 4440, 2655, 315);
}

void QuestionnaireOptionsFrm::buildAdvancedPage()
{
    auto *page = new RuledPage;
    page->setObjectName(QStringLiteral("Advanced"));
    fpTabPro1->addTab(page, QStringLiteral("Avan&zate"));

    page->addRule(585, 1050, 4890, heading(QStringLiteral("Restrizioni"), page, 240, 480, 1095));
    auto *box = new QWidget(page);
    box->setObjectName(QStringLiteral("Picture1_1"));
    RuledPage::place(box, 360, 840, 4695, 1095);
    const QString labels[]
        = {QStringLiteral("Domande:"), QStringLiteral("Errori:"), QStringLiteral("Suggerimenti:")};
    const QStringList entries[] = {
        {QStringLiteral("Utilizza tutte le domande"), QStringLiteral("Limita il numero di domande"),
         QStringLiteral("Chiedi all'utente"), QStringLiteral("Utilizza le selezioni")},
        {QStringLiteral("Utilizza errori illimitati"), QStringLiteral("Limita il numero di errori"),
         QStringLiteral("Chiedi all'utente")},
        {QStringLiteral("Utilizza suggerimenti illimitati"),
         QStringLiteral("Limita il numero di suggerimenti"), QStringLiteral("Chiedi all'utente")}};
    for (int k = 0; k < 3; ++k) {
        const int top = 360 * k;
        auto *label = new QLabel(labels[k], box);
        PlaceTwips(label, 0, top, 1035, 315);
        QComboBox *list = new QComboBox(box);
        list->setObjectName(QStringLiteral("Combo1_%1").arg(k));
        list->addItems(entries[k]);
        PlaceTwips(list, 1080, top, 2535, 315);
        // An entry longer in this face than in the design's shows whole: the list takes the
        // width its longest entry needs, and its count field follows it.
        list->resize(qMax(list->width(), list->sizeHint().width()), list->height());
        label->setBuddy(list);
        // The field and its arrows: 495 and 240 twips side by side in one control.
        QSpinBox *count = new CountBox(box);
        count->setObjectName(QStringLiteral("silgEdit1_%1").arg(k));
        count->setRange(0, MaxRestrictionCount);
        count->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        count->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        PlaceTwips(count, 3720, top + 15, 760, 285);
        count->move(qMax(count->x(), list->geometry().right() + 1 + twipsToPixels(105)),
                    count->y());
        count->hide();
        connect(list, &QComboBox::currentIndexChanged, this, [this, k] { Combo1_Click(k); });
        Combo1[std::size_t(k)] = list;
        silgEdit1[std::size_t(k)] = count;
        // The box reaches as far as its fields do.
        box->resize(qMax(box->width(), count->geometry().right() + 1), box->height());
    }
}

void QuestionnaireOptionsFrm::Load()
{
    // In this order: choosing the checking mode switches the navigation box, which is then set
    // from its own value, so a stored mode 0 with the buttons on shows the box checked but
    // disabled.
    CenterForm(this);
    const QuestionnaireOptions &options = m_document.data().QuestionnaireOptions;
    if (options.CheckingMode >= 0 && options.CheckingMode < 3)
        Option1[std::size_t(options.CheckingMode)]->setChecked(true);
    if (options.RandomOrder >= 0 && options.RandomOrder < 2)
        Option2[std::size_t(options.RandomOrder)]->setChecked(true);
    Check1->setChecked(options.ShowNavigationButtons != 0);
    for (int i = 0; i < 8; ++i)
        List1->item(i)->setCheckState(options.ProgressItems[std::size_t(i)] != 0 ? Qt::Checked
                                                                                 : Qt::Unchecked);
    List1->setCurrentRow(-1);
    // Like every flag, any value but 0 is set: the sample, as the editor writes it, holds -1.
    Combo2->setCurrentIndex(options.ProgressInStatusBar != 0 ? 1 : 0);
    const qint16 stored[] = {options.QuestionsToPresent, options.MaxErrors, options.MaxHints};
    for (int k = 0; k < 3; ++k) {
        Combo1[std::size_t(k)]->setCurrentIndex(RestrictionEntry(Restriction(k), stored[k]));
        Combo1_Click(k);
    }
    for (int k = 0; k < 3; ++k) {
        if (Combo1[std::size_t(k)]->currentIndex() == 1)
            silgEdit1[std::size_t(k)]->setValue(stored[k]);
    }
}

void QuestionnaireOptionsFrm::Option1_Click(int mode)
{
    // Checking each answer at once leaves no room for free navigation; leaving that mode does
    // not check the box again.
    Check1->setEnabled(mode != 0);
    if (mode == 0)
        Check1->setChecked(false);
}

void QuestionnaireOptionsFrm::Combo1_Click(int k)
{
    QSpinBox *count = silgEdit1[std::size_t(k)];
    const bool limited = Combo1[std::size_t(k)]->currentIndex() == 1;
    count->setVisible(limited);
    if (limited)
        count->setFocus();
}

void QuestionnaireOptionsFrm::Command1_Click()
{
    setPointer(PointerShape::Busy);
    QuestionnaireOptions &options = m_document.data().QuestionnaireOptions;
    options.ShowNavigationButtons = StoredFlag(options.ShowNavigationButtons, Check1->isChecked());
    for (int i = 0; i < 8; ++i) {
        qint16 &item = options.ProgressItems[std::size_t(i)];
        item = StoredFlag(item, List1->item(i)->checkState() == Qt::Checked);
    }
    // A value that had no choice of its own stays as it was unless a choice was made.
    for (int k = 0; k < 3; ++k)
        if (Option1[std::size_t(k)]->isChecked())
            options.CheckingMode = qint16(k);
    for (int k = 0; k < 2; ++k)
        if (Option2[std::size_t(k)]->isChecked())
            options.RandomOrder = qint16(k);
    // The entry's index, unless the stored flag already says the same.
    if ((options.ProgressInStatusBar != 0) != (Combo2->currentIndex() == 1))
        options.ProgressInStatusBar = qint16(Combo2->currentIndex());
    qint16 *restrictions[] = {&options.QuestionsToPresent, &options.MaxErrors, &options.MaxHints};
    for (int k = 0; k < 3; ++k) {
        // A count typed but not yet confirmed counts as typed (held to the field's range).
        QSpinBox *count = silgEdit1[std::size_t(k)];
        count->interpretText();
        *restrictions[k] = RestrictionValue(Restriction(k), Combo1[std::size_t(k)]->currentIndex(),
                                            count->value());
    }
    m_document.changed();
    accept();
}

void QuestionnaireOptionsFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
}
