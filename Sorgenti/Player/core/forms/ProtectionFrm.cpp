/*
 * Builds the modal access window and leaves the decision behind "&Ok" to a handler supplied by the
 * caller. A request enters through QtProtectionPages::show, which creates a window for it, gives
 * it the handler, picks one page and runs it until it closes. A click on "&Ok" passes both text
 * boxes to the handler, and only a true answer sets m_continue and closes the window as accepted.
 * The page has to be chosen before exec, because the constructor leaves the tabs hidden.
 */
#include "ProtectionFrm.h"

#include "Platform/Pointer.h"
#include "core/HelpContents.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *iconLabel(QWidget *parent, QStyle::StandardPixmap which)
{
    auto *label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

// Plain text format keeps a caption or an access count from being interpreted as markup.
QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// CustomizeWindowHint switches off the default window decorations, so only the title and the close
// button asked for here remain.
ProtectionFrm::ProtectionFrm(ProtectionWindow kind, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_kind(kind)
{
    const bool questionnaire = kind == ProtectionWindow::Questionnaire;
    setWindowTitle(QStringLiteral("Protezione..."));
    setObjectName(questionnaire ? QStringLiteral("ProtectionFrm")
                                : QStringLiteral("Protection2Frm"));

    // The pages must be added in the order of the ProtectionPage values, because showPage and the
    // currentChanged handler use the value directly as a tab index.
    fpTabPro1 = new QTabWidget(this);

    auto *passwordPage = new QWidget(fpTabPro1);
    auto *grid = new QGridLayout(passwordPage);
    Label1[0] = textLabel(
        questionnaire ? QStringLiteral("Il questionario selezionato è protetto da password. "
                                       "Inserisci i tuoi dati di accesso:")
                      : QStringLiteral("La funzione selezionata è protetta da password. "
                                       "Inserisci i tuoi dati di accesso:"),
        passwordPage);
    Label1[1] = textLabel(QStringLiteral("Utente:"), passwordPage);
    Label1[2] = textLabel(QStringLiteral("Password:"), passwordPage);
    Text1[0] = new QLineEdit(passwordPage);
    Text1[1] = new QLineEdit(passwordPage);
    Text1[1]->setEchoMode(QLineEdit::Password);
    // Character code 42 is the asterisk, which replaces the style's own password mark.
    Text1[1]->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Label1[1]->setBuddy(Text1[0]);
    Label1[2]->setBuddy(Text1[1]);
    grid->addWidget(iconLabel(passwordPage, QStyle::SP_MessageBoxInformation), 0, 0, 3, 1);
    grid->addWidget(Label1[0], 0, 1, 1, 2);
    grid->addWidget(Label1[1], 1, 1);
    grid->addWidget(Text1[0], 1, 2);
    grid->addWidget(Label1[2], 2, 1);
    grid->addWidget(Text1[1], 2, 2);
    fpTabPro1->addTab(passwordPage, QStringLiteral("&Password"));

    auto *accessPage = new QWidget(fpTabPro1);
    auto *accessGrid = new QGridLayout(accessPage);
    Label1[3] = textLabel(
        questionnaire ? QStringLiteral("Il questionario selezionato ha un numero limitato di "
                                       "accessi. Se continui, il numero sarà decrementato "
                                       "di una unità.")
                      : QStringLiteral("La funzione selezionata ha un numero limitato di "
                                       "accessi. Se continui, il numero sarà decrementato "
                                       "di una unità."),
        accessPage);
    Label1[4] = textLabel(QStringLiteral("Accessi disponibili:"), accessPage);
    Label2 = textLabel(QString(), accessPage);
    accessGrid->addWidget(iconLabel(accessPage, QStyle::SP_MessageBoxInformation), 0, 0, 2, 1);
    accessGrid->addWidget(Label1[3], 0, 1, 1, 2);
    accessGrid->addWidget(Label1[4], 1, 1);
    accessGrid->addWidget(Label2, 1, 2);
    accessGrid->setColumnStretch(2, 1);
    fpTabPro1->addTab(accessPage, QStringLiteral("A&ccessi"));

    auto *periodPage = new QWidget(fpTabPro1);
    auto *periodGrid = new QGridLayout(periodPage);
    Label1[5] = textLabel(QStringLiteral("Il questionario selezionato ha un accesso limitato nel "
                                         "tempo e non può essere caricato."),
                          periodPage);
    Label1[6] = textLabel(QStringLiteral("Per ulteriori informazioni, contatta l'autore del "
                                         "questionario."),
                          periodPage);
    periodGrid->addWidget(iconLabel(periodPage, QStyle::SP_MessageBoxWarning), 0, 0, 2, 1);
    periodGrid->addWidget(Label1[5], 0, 1);
    periodGrid->addWidget(Label1[6], 1, 1);
    fpTabPro1->addTab(periodPage, QStringLiteral("&Data / Ora"));
    // removeTab takes away the tab but does not delete the page, so Label1[5] and Label1[6] stay
    // valid pointers here too. As the last tab goes, indexes 0 and 1 do not shift.
    if (!questionnaire)
        fpTabPro1->removeTab(2);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fpTabPro1);
    layout->addLayout(buttons);
    // The window takes its size from the layout and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(380);

    for (QLineEdit *box : Text1)
        box->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &ProtectionFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        reject();
    });
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    connect(fpTabPro1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == int(ProtectionPage::Password))
            Text1[0]->setFocus();
    });

    for (int i = 0; i < fpTabPro1->count(); ++i)
        fpTabPro1->setTabVisible(i, false);
}

ProtectionFrm::~ProtectionFrm() = default;

// The value of page is the tab index: with 1, tab 1 becomes visible and the others are hidden. On
// the date page "&Ok" is disabled, so that window can only be cancelled or closed and Continue
// stays false.
void ProtectionFrm::showPage(ProtectionPage page, const QString &count)
{
    m_page = page;
    const int index = int(page);
    for (int i = 0; i < fpTabPro1->count(); ++i)
        fpTabPro1->setTabVisible(i, i == index);
    fpTabPro1->setCurrentIndex(index);
    Label2->setText(count);
    Command1->setEnabled(page != ProtectionPage::DateTime);
}

void ProtectionFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The pointer may still be busy from the step before, and the user now has to act.
    setPointer(PointerShape::Normal);
    // currentChanged is not emitted when the password page was already current, so the focus is
    // set here as well.
    if (m_page == ProtectionPage::Password)
        Text1[0]->setFocus();
}

// Makes Enter walk through the text boxes instead of confirming the window from inside them.
bool ProtectionFrm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box) {
        switch (event->type()) {
        case QEvent::FocusIn:
            Command1->setDefault(false);
            // Selecting is put off until the current event is done, since a mouse press that gives
            // the focus would then place the cursor and clear the selection. With box as context,
            // the call is dropped if the box is gone.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            Command1->setDefault(true);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Returning true consumes the key, so the dialog never sees it and cannot press a
            // button; Enter in the user box just moves the focus on to the password.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProtectionFrm::Command1_Click()
{
    setPointer(PointerShape::Busy);
    // Without a handler the short circuit yields false, so an unset handler refuses. The handler
    // runs while the window is still open, whichever page is shown.
    const bool passed = m_onOk && m_onOk(Text1[0]->text(), Text1[1]->text());
    if (!passed) {
        setPointer(PointerShape::Normal);
        // After a refusal the window stays open for another try; the focus change also selects the
        // old password through eventFilter, so typing replaces it.
        if (m_page == ProtectionPage::Password)
            Text1[1]->setFocus();
        return;
    }
    // Cancelling or closing the window never gets here, which is how show tells the outcomes
    // apart.
    m_continue = true;
    accept();
}

namespace {

class QtProtectionPages final : public ProtectionPages
{
public:
    // Blocks until the window closes; the window lives only for this call, so nothing typed
    // carries over to the next request.
    bool show(const ProtectionPageRequest &request, const ProtectionOkHandler &onOk) override
    {
        std::unique_ptr<ProtectionFrm> window;
        if (request.window == ProtectionWindow::Command)
            window = std::make_unique<Protection2Frm>(QApplication::activeWindow());
        else
            window = std::make_unique<ProtectionFrm>(QApplication::activeWindow());
        window->setOkHandler(onOk);
        window->showPage(request.page, request.count);
        window->exec();
        const bool passed = window->Continue();
        // Set on every outcome, including the title bar's close button, which bypasses the lambda
        // of "&Annulla".
        setPointer(PointerShape::Busy);
        return passed;
    }
};

} // namespace

// Ownership of the object passes to the core; it keeps no state between requests.
void installProtectionWindows()
{
    setProtectionPages(std::make_unique<QtProtectionPages>());
}
