/*
 * Lets the respondent edit two comments through one editor and writes them to the run on request.
 * The constructor copies both out of the run into EditedComments, and Combo1 chooses which one
 * Text1 shows. m_shownEntry remembers whose text is on the screen, so keepTypedText can put it
 * back under the right entry when Text1 loses the focus, another entry is chosen or Command1 is
 * pressed. Until Command1_Click copies both back, the run keeps its old comments.
 */
#include "CommentsFrm.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/HelpContents.h"
#include "core/forms/WindowHelpers.h"
#include "engine/RunState.h"
#include "reports/forms/ResultFormParts.h"
#include "shell/RuledPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

CommentsFrm::CommentsFrm(RunState &run, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_run(run)
{
    setObjectName(QStringLiteral("CommentsFrm"));
    setWindowTitle(QStringLiteral("Commenti..."));
    setModal(true);
    // A twip is 1/1440 of an inch, so at 96 dots per inch this size comes to 342 by 311 pixels.
    setFixedSize(twipsToPixels(5130), twipsToPixels(4665));
    // The controls' twips were measured in an 8-point sans face of Arial's metrics.
    setFont(QFont(QStringLiteral("Arial"), 8));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 120, 120, 4935, 3975);
    auto *page = new RuledPage;
    fpTabPro1->addTab(page, QStringLiteral("Commenti"));

    auto *marker = new QLabel(page);
    marker->setPixmap(ThemePicture(QStringLiteral("accessories-text-editor")).pixmap(16, 16));
    RuledPage::place(marker, 240, 480, 240, 240);
    auto *intro
        = new QLabel(QStringLiteral("Questa finestra ti permette di aggiungere dei commenti "
                                    "che potranno essere visualizzati e stampati alla "
                                    "fine dello svolgimento del questionario."),
                     page);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RuledPage::place(intro, 480, 480, 4215, 735);

    Combo1 = new QComboBox(page);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    RuledPage::place(Combo1, 240, 1260, 4455, 315);
    Text1 = new QPlainTextEdit(page);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    RuledPage::place(Text1, 240, 1680, 4455, 2055);
    Text1->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 840, 4200, 1335, 375);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 2280, 4200, 1335, 375);
    // Dialog buttons are auto-default unless told otherwise, and this one would take the default
    // role from Command1 on getting the focus.
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 3720, 4200, 1335, 375);
    Command3->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &CommentsFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        reject();
    });
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });

    // Load: centred, the two comments copied, the question's own shown first.
    CenterForm(this);
    // Taken once, so Command1_Click finds the same question even if CurrentPosition has changed
    // meanwhile.
    m_question = m_run.questionAt(m_run.CurrentPosition);
    EditedComments[0] = m_run.QuestionnaireComment;
    if (const QuestionState *state = m_run.questionState(m_question))
        EditedComments[1] = state->Comment;
    Combo1->addItem(QStringLiteral("Commento sul questionario"));
    Combo1->addItem(QStringLiteral("Commento sulla domanda corrente"));
    // Connected after the items are added, because the first addItem already makes entry 0
    // current. The change from 0 to 1 below then calls Combo1_Click, which fills Text1;
    // m_shownEntry is still -1, so the empty editor is not stored over a comment.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &CommentsFrm::Combo1_Click);
    Combo1->setCurrentIndex(1);
}

void CommentsFrm::Combo1_Click(int entry)
{
    // Text1 gives up the focus before another entry can be chosen, so the text it shows has
    // been kept under its own entry already; kept once more in case the choice came by code.
    keepTypedText();
    // Must follow keepTypedText: with entry 1 shown and 0 chosen, the typed text has to reach
    // EditedComments[1] before the index changes, or it would overwrite EditedComments[0].
    m_shownEntry = entry;
    Text1->setPlainText(entry >= 0 && entry < 2 ? EditedComments[std::size_t(entry)] : QString());
    Text1->setFocus();
}

void CommentsFrm::keepTypedText()
{
    // An index of -1, as before the first choice, stores nothing.
    if (m_shownEntry >= 0 && m_shownEntry < 2)
        EditedComments[std::size_t(m_shownEntry)] = Text1->toPlainText();
}

void CommentsFrm::Command1_Click()
{
    // A button pressed by its access key leaves the focus in the text: what it holds counts.
    keepTypedText();
    m_run.QuestionnaireComment = EditedComments[0];
    // Looked up again by number, not through a kept pointer. If the run has no state for the
    // question, its comment is dropped while the questionnaire's is still written.
    if (QuestionState *state = m_run.questionState(m_question))
        state->Comment = EditedComments[1];
    setPointer(PointerShape::Busy);
    accept();
}

void CommentsFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
    Text1->setFocus();
}

bool CommentsFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1) {
        // While the text has the focus Enter starts a new line instead of pressing "&Ok".
        if (event->type() == QEvent::FocusIn) {
            Command1->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            keepTypedText();
            Command1->setDefault(true);
        }
    }
    // The focus events are watched, not consumed, so Text1 still handles them itself.
    return QDialog::eventFilter(watched, event);
}
