#include "FinalCheckFrm.h"

#include "reports/ReportModel.h"
#include "reports/forms/AnswerTable.h"
#include "reports/forms/ResultFormParts.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "Platform/forms/ThemePictures.h"
#include "core/HelpContents.h"
#include "core/Questionnaire.h"
#include "core/forms/WindowHelpers.h"

#include <QLabel>
#include <QPushButton>

FinalCheckFrm::FinalCheckFrm(const Questionnaire &questionnaire, const RunState &run,
                             QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FinalCheckFrm"));
    setWindowTitle(QStringLiteral("Verifica..."));
    setModal(true);
    // The controls end at 8055 twips across and 4215 down; the window leaves them the margin
    // of 120 twips that the side picture keeps at the left and the top.
    constexpr int Margin = 120;
    setFixedSize(twipsToPixels(8055 + Margin), twipsToPixels(4215 + Margin));

    Picture3 = MakeSidePicture(this, 2295, 3495);
    auto *icon = new QLabel(this);
    icon->setPixmap(ThemePicture(QStringLiteral("dialog-information")).pixmap(16, 16));
    PlaceTwips(icon, 2520, 180, 240, 240);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1_0"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UseSmallFont(Label1);
    PlaceTwips(Label1, 2760, 120, 5295, 585);
    Label1->setText(FinalCheckExplanation(true));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(Picture1, 2520, 720, 5535, 2895);
    fpSpread1 = new AnswerTable(Picture1);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    // 30 twips inside the frame's line, placed in twips like the window's other controls, so
    // that it keeps its frame lines where the toolkit scales the window (see PlaceTwips).
    const int inset = 30 + pixelsToTwips(Picture1->frameWidth());
    PlaceTwips(fpSpread1, inset, inset, 5535 - 2 * inset, 2895 - 2 * inset);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceTwips(line, 2520, 3735, 5535, 30);

    Picture5 = new ResultLegend(this);
    PlaceTwips(Picture5, 2640, 3900, 2535, 255);

    Command1 = new QPushButton(QStringLiteral("&Chiudi"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 5280, 3840, 1335, 375);
    Command1->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 6720, 3840, 1335, 375);
    Command3->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });

    // Load: centred; the legend with checked answers, then the table, which drops the legend
    // when no row shows a result; the explanation names right answers only when one can be
    // shown.
    CenterForm(this);
    Picture5->setVisible(run.HasCheckedAnswers);
    fpSpread1->fill(BuildAnswerRows(questionnaire, run, questionnaire.ReportSettings.AnswerFilter,
                                    AnswerTableKind::FinalCheck));
    if (!fpSpread1->hasResultPictures())
        Picture5->hide();
    Label1->setText(FinalCheckExplanation(fpSpread1->hasRightAnswerButtons()));
}

FinalCheckFrm::~FinalCheckFrm() = default;

void FinalCheckFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
}

void FinalCheckFrm::done(int result)
{
    setPointer(PointerShape::Busy);
    QDialog::done(result);
}
