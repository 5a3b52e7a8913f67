/*
 * Lets the user edit the environment settings on two tab pages. The constructor builds the
 * controls and fills them once from CurrentEnvironmentChoice, so a dialog already built does not
 * follow later changes to the shared values. Edits stay in the controls until Command1_Click hands
 * them all to ApplyEnvironmentChoice; reject discards them. The order of the Check1 boxes ties the
 * captions, the loading and the applying together.
 */
#include "EnvOptionsFrm.h"

#include "EnvironmentOptions.h"

#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/CommonDialogs.h"
#include "core/HelpContents.h"
#include "core/forms/WindowHelpers.h"
#include "reports/forms/ResultFormParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace {

// Height of the tab row in twips: page contents are given relative to the whole tab control, and
// this is taken off to get their place on the page.
constexpr int tabRowTwips = 330;

// Turns a position relative to the tab control into one on the page, 30 twips less from the left
// and one tab row less from the top. The first check box, given at 480, 960, lands at 450, 630.
void PlaceOnPage(QWidget *control, int left, int top, int width, int height)
{
    PlaceTwips(control, left - 30, top - tabRowTwips, width, height);
}

// A page of the dialog with its headings' two-line rules (shadow colour and white).
class RuledPage final : public QWidget
{
public:
    QList<QPair<int, int>> rules; // (top in twips relative to the tab control, left), to 3960

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const auto &[top, left] : rules) {
            // Rules use the same offsets as PlaceOnPage, so they stay in line with the controls.
            // The one at top 690, left 960 runs at 360 twips from 930 to 3930 on the page.
            const int y = twipsToPixels(top - tabRowTwips);
            const int x0 = twipsToPixels(left - 30);
            const int x1 = twipsToPixels(3960 - 30);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(x0, y, x1, y);
            // The white line lies one pixel below the dark one, whatever the twip scale, which
            // gives the rule its engraved look.
            painter.setPen(Qt::white);
            painter.drawLine(x0, y + 1, x1, y + 1);
        }
    }
};

} // namespace

EnvOptionsFrm::EnvOptionsFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("EnvOptionsFrm"));
    setWindowTitle(QStringLiteral("Opzioni..."));
    setModal(true);
    // The size follows from the contents with a margin of 120: across, 120 + 4215 + 120 = 4455;
    // down, the buttons start at 3120 and end at 3495, and 3495 + 120 = 3615. Moving a control
    // means adjusting these sums.
    setFixedSize(twipsToPixels(4455), twipsToPixels(3615));

    fpTabPro1 = new QTabWidget(this);
    fpTabPro1->setObjectName(QStringLiteral("fpTabPro1"));
    PlaceTwips(fpTabPro1, 120, 120, 4215, 2895);

    auto *environment = new RuledPage;
    environment->rules = {{690, 960}, {1890, 960}};
    // The page is created without a parent; addTab gives it to the tab widget, which then owns it
    // and its controls.
    fpTabPro1->addTab(environment, QStringLiteral("A&mbiente"));
    auto *toolbar = new QLabel(QStringLiteral("Toolbar"), environment);
    PlaceOnPage(toolbar, 240, 600, 735, 255);
    auto *options = new QLabel(QStringLiteral("Opzioni"), environment);
    PlaceOnPage(options, 240, 1800, 735, 255);
    const QString captions[]
        = {QStringLiteral("Nascondi sfondo"), QStringLiteral("Nascondi logo"),
           QStringLiteral("Visualizza finestra di benvenuto"), QStringLiteral("Stampa rapida")};
    const int tops[] = {960, 1200, 2160, 2400};
    // The index is also the meaning of the box: the loading below and Command1_Click rely on this
    // order. The wider boxes end at 480 + 3480 = 3960, level with the rules.
    for (int i = 0; i < 4; ++i) {
        Check1[i] = new QCheckBox(captions[i], environment);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        // The caption of the third box needs a little more than its 2895 twips in our font.
        PlaceOnPage(Check1[i], 480, tops[i], i < 2 ? 2655 : 3480, 255);
    }

    auto *archive = new QWidget;
    fpTabPro1->addTab(archive, QStringLiteral("A&rchivio"));
    auto *pathLabel = new QLabel(QStringLiteral("Percorso:"), archive);
    PlaceOnPage(pathLabel, 240, 600, 3420, 255);
    Text1 = new QLineEdit(archive);
    Text1->setObjectName(QStringLiteral("Text1"));
    PlaceOnPage(Text1, 240, 840, 3420, 285);
    Command4 = new QPushButton(QStringLiteral("..."), archive);
    Command4->setObjectName(QStringLiteral("Command4"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter would
    // press this button instead of OK while it has the focus.
    Command4->setAutoDefault(false);
    PlaceOnPage(Command4, 3720, 840, 285, 285);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 120, 3120, 1335, 375);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 1560, 3120, 1335, 375);
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(QStringLiteral("&?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 3000, 3120, 1335, 375);
    Command3->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &EnvOptionsFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &EnvOptionsFrm::reject);
    connect(Command3, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    connect(Command4, &QPushButton::clicked, this, &EnvOptionsFrm::Command4_Click);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { ShowHelpContents(); });

    // Load: centred, the controls from the shared values.
    CenterForm(this);
    const EnvironmentChoice current = CurrentEnvironmentChoice();
    Check1[0]->setChecked(current.hideBackground);
    Check1[1]->setChecked(current.hideLogo);
    Check1[2]->setChecked(current.showWelcomeWindow);
    Check1[3]->setChecked(current.quickPrint);
    Text1->setText(current.archivePath);
}

void EnvOptionsFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setPointer(PointerShape::Normal);
}

void EnvOptionsFrm::Command1_Click()
{
    setPointer(PointerShape::Busy);
    // The values are matched to EnvironmentChoice by position. Four of them are bool, so a changed
    // order would still compile and swap settings silently.
    ApplyEnvironmentChoice({Check1[0]->isChecked(), Check1[1]->isChecked(), Check1[2]->isChecked(),
                            Check1[3]->isChecked(), Text1->text()});
    accept();
}

void EnvOptionsFrm::Command4_Click()
{
    // The path is taken as the user gives it; it is not checked here.
    const QString folder = BrowseForFolder(
        this, QStringLiteral("\rSeleziona la cartella contenente l'archivio di questionari:"),
        Text1->text());
    // An empty result keeps the path already in the field.
    if (!folder.isEmpty())
        Text1->setText(folder);
}
