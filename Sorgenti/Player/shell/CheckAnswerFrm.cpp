/*
 * Asks the respondent for a verdict on one answer and gives it back as a number. ShowCheckAnswer
 * builds the dialog over the main window, tells it the run position and runs it modally. The
 * button, Esc and a double click on an option all end in Command1_Click, which accepts the dialog
 * once an option is checked. The verdict is then read from the radio buttons, so it has to be
 * taken before the dialog is deleted.
 */
#include "CheckAnswerFrm.h"

#include "QuoriloFrm.h"
#include "RuledPage.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "core/forms/WindowHelpers.h"
#include "engine/RunState.h"
#include "reports/forms/ResultFormParts.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

CheckAnswerFrm::CheckAnswerFrm(const Questionnaire &questionnaire, const RunState &run,
                               QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_questionnaire(questionnaire)
    , m_run(run)
{
    setObjectName(QStringLiteral("CheckAnswerFrm"));
    setWindowTitle(QStringLiteral("Verifica risposta..."));
    setModal(true);
    setFixedSize(twipsToPixels(5145), twipsToPixels(3090));
    // The controls' twips were measured in an 8-point sans face of Arial's metrics.
    setFont(QFont(QStringLiteral("Arial"), 8));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 120, 120, 4935, 2415);
    auto *page = new RuledPage;
    fpTabPro1->addTab(page, QStringLiteral("Domanda"));

    auto *intro = new QLabel(QStringLiteral("Specifica l'esito della tua risposta:"), page);
    RuledPage::place(intro, 240, 480, 4455, 255);
    auto *heading = new QLabel(QStringLiteral("La mia risposta è:"), page);
    RuledPage::place(heading, 240, 960, 1335, 255);
    // Widens the label when the font in use needs more than the 1335 twips planned, so that the
    // text is not cut off.
    heading->setFixedWidth(qMax(heading->width(), heading->sizeHint().width()));
    page->addRule(1065, 1560, 4680, heading);
    const QString captions[]
        = {QStringLiteral("Esatta"), QStringLiteral("Errata"), QStringLiteral("Nulla")};
    // The index of an option is also its verdict in Result, so the captions must keep this order.
    // The rows are 240 twips apart: the third stands at 1320 + 480 = 1800.
    for (int i = 0; i < 3; ++i) {
        QRadioButton *option = new QRadioButton(captions[i], page);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        RuledPage::place(option, 360, 1320 + 240 * i, 1215, 255);
        option->installEventFilter(this);
        Option1[std::size_t(i)] = option;
    }

    Command1 = new QPushButton(QStringLiteral("&Continua"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 2280, 2640, 1335, 375);
    Command1->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 3720, 2640, 1335, 375);
    // In a dialog an auto-default button takes over Enter when it gets the focus; switching that
    // off leaves Enter to "&Continua".
    Command3->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &CheckAnswerFrm::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });

    CenterForm(this);
}

void CheckAnswerFrm::setRecordIndex(int position)
{
    const int q = m_run.questionAt(position);
    // The lookup is made only for a question the questionnaire contains; for an unknown one
    // "Nulla" stays enabled.
    const bool required
        = m_questionnaire.Questions.contains(q) && m_questionnaire.Questions[q].AnswerRequired();
    Option1[2]->setEnabled(!required);
    fpTabPro1->setTabText(0, QStringLiteral("Domanda %1").arg(position));
}

int CheckAnswerFrm::Result() const
{
    if (Option1[0]->isChecked())
        return 0;
    if (Option1[1]->isChecked())
        return 1;
    if (Option1[2]->isChecked())
        return 2;
    return 0;
}

QString CheckAnswerChoiceMissingText()
{
    return QStringLiteral(
        "Impossibile continuare: è necessario selezionare l'esito della risposta.");
}

void CheckAnswerFrm::Command1_Click()
{
    const bool chosen = std::any_of(Option1.cbegin(), Option1.cend(),
                                    [](const QRadioButton *o) { return o->isChecked(); });
    if (!chosen) {
        NormalPointerScope normal;
        MsgBox(CheckAnswerChoiceMissingText(), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // The caller goes on working with the verdict, so the pointer turns busy as the dialog closes;
    // showEvent sets it back to normal for the next one.
    setPointer(PointerShape::Busy);
    accept();
}

void CheckAnswerFrm::reject()
{
    // The base class is not called, so Esc cannot close the dialog without a verdict: it either
    // gets the message or accepts the option already checked.
    Command1_Click();
}

void CheckAnswerFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
}

bool CheckAnswerFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on an option is "&Continua" with that option: its first click has chosen
    // it already, unless the double click came alone.
    const auto option = std::find(Option1.cbegin(), Option1.cend(), watched);
    if (event->type() == QEvent::MouseButtonDblClick && option != Option1.cend()) {
        (*option)->setChecked(true);
        // Queued, so the dialog closes after the double click has been delivered and not while the
        // option is still handling it.
        QMetaObject::invokeMethod(this, &CheckAnswerFrm::Command1_Click, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

int ShowCheckAnswer(int position)
{
    // exec runs its own event loop, in which the main window, as parent, could be destroyed and
    // take the dialog with it. The QPointer then turns null, the result is 0 and the delete below
    // does nothing.
    QPointer<CheckAnswerFrm> dialog
        = new CheckAnswerFrm(AppQuestionnaire().data(), AppRunState(), QuoriloFrm::instance());
    dialog->setRecordIndex(position);
    dialog->exec();
    const int result = dialog ? dialog->Result() : 0;
    delete dialog.data();
    return result;
}
