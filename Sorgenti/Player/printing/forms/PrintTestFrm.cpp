/*
 * Lets the user choose what to print and where, then carries those choices into print jobs. The
 * constructor builds the controls and selects an output; Ok and Anteprima both go through
 * RunPrintFromDialog, which checks the input, builds the question selection, resets the question
 * order and calls PrintQuestionnaire for the questionnaire, the solutions or both. VSPrinter1
 * takes the chosen device or print file into a direct print, while a preview lays out on the
 * document of its own window. Output to a file is collected over the calls and written once at the
 * end.
 */
#include "PrintTestFrm.h"

#include "PrintPreviewTestFrm.h"

#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "Platform/Pointer.h"
#include "Platform/PrinterSystem.h"
#include "Platform/Units.h"
#include "Platform/forms/QtPrinterSystem.h"
#include "core/CommonDialogs.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/forms/WindowHelpers.h"
#include "engine/RandomSource.h"
#include "engine/RunState.h"
#include "printing/AnswerLayout.h"
#include "printing/PrintJob.h"
#include "printing/QuestionSelection.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// At 96 pixels per inch a pixel is 15 twips, so the design measures 409 by 384 pixels. The
// constructor treats it as a minimum.
constexpr int DesignWidth = 6135; // twips
constexpr int DesignHeight = 5760;

const QString &modeExplanation(int mode)
{
    // Indexed by mode in the order of the Option2 buttons. Being static, the texts outlive the
    // call, so a reference to one can be returned.
    static const QString texts[] = {
        QStringLiteral("Seleziona questa opzione per stampare tutte le domande contenute nel "
                       "questionario corrente."),
        QStringLiteral("Seleziona questa opzione per stampare soltanto un determinato numero di "
                       "domande, selezionate in modo casuale."),
        QStringLiteral("Seleziona questa opzione per stampare soltanto un intervallo di domande.")};
    // An index out of range takes the nearest text: -1 gives the first, 5 the last.
    return texts[std::clamp(mode, 0, 2)];
}

} // namespace

// A preview ignores `printer` and lays out on the document of the preview window; a direct print
// uses `printer`, or a local document when it is null. `selection` is handed on by reference, so
// the caller's list may come back changed.
void PrintQuestionnaire(bool preview, QList<qint16> &selection, int copies, bool solutions,
                        const QString &pdfPath, QWidget *owner, PageDocument *printer,
                        PrintRunOutput *output)
{
    installQtPrinterSystemIfNone();
    const Questionnaire &questionnaire = AppQuestionnaire().data();
    PrintJobRequest request;
    request.preview = preview;
    request.copies = copies;
    request.solutions = solutions;
    request.pdfPath = pdfPath;
    request.output = output;
    if (preview) {
        auto *window = new PrintPreviewTestFrm(owner);
        window->SetPrintKeys(solutions);
        // The layout comes first, so the window opens on a finished document; if it fails, the
        // window is deleted without having been shown.
        const bool ok = PrintQuestionnaireOn(*window->VSPrinter1, questionnaire, AppRunState(),
                                             selection, request, randomSource(), AppStatusBar());
        if (ok) {
            setPointer(PointerShape::Normal);
            window->exec();
            // The window still exists after exec, and printing needs its document, so this has to
            // come before the delete.
            if (window->ShowPrintWindow())
                window->VSPrinter1->printDoc(true);
        }
        delete window;
        return;
    }
    PageDocument own;
    PageDocument &target = printer ? *printer : own;
    // Only the local document gets the default printer; one passed in keeps the device or print
    // file its caller has set.
    if (!printer)
        target.setDevice(printerSystem().defaultPrinter());
    PrintQuestionnaireOn(target, questionnaire, AppRunState(), selection, request, randomSource(),
                         AppStatusBar());
    if (QWidget *main = owner ? owner->window() : nullptr)
        main->activateWindow();
}

// The questionnaire and the run state are kept by reference, so both must outlive the dialog.
PrintTestFrm::PrintTestFrm(const Questionnaire &questionnaire, RunState &run, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_questionnaire(questionnaire)
    , m_run(run)
{
    installQtPrinterSystemIfNone();
    setWindowTitle(QStringLiteral("Stampa..."));
    VSPrinter1 = new PageDocument(this);
    VSPrinter2 = new PageDocument(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter2->setObjectName(QStringLiteral("VSPrinter2"));

    auto *outer = new QVBoxLayout(this);
    fpTabPro1 = new QTabWidget(this);
    auto *page = new QWidget(fpTabPro1);
    fpTabPro1->addTab(page, QStringLiteral("&Questionario"));
    outer->addWidget(fpTabPro1);
    auto *grid = new QGridLayout(page);

    Label1[0] = new QLabel(QStringLiteral("Stampante:"), page);
    ImageCombo1 = new QComboBox(page);
    Command4 = new QPushButton(QStringLiteral("&Proprietà..."), page);
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(ImageCombo1, 0, 1, 1, 3);
    grid->addWidget(Command4, 0, 4);

    Label1[2] = new QLabel(QStringLiteral("Domande"), page);
    grid->addWidget(Label1[2], 1, 0);
    static const char *const captions[] = {"Tutte", "Casuale", "Intervallo"};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(captions[i]), page);
        grid->addWidget(Option2[i], 2 + i, 0, 1, 2);
        // toggled fires for the button going off as well as for the one coming on; only the latter
        // may set the mode. No button is checked until the end of the constructor, when the inputs
        // chooseMode touches exist.
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseMode(i);
        });
    }
    // An empty questionnaire still gets the valid range 1 to 1; one with 40 questions gets 1 to
    // 40.
    const int maximum = std::max<int>(1, questionnaire.QuestionCount);
    for (int i = 0; i < 3; ++i) {
        silgEdit1[i] = new QSpinBox(page);
        silgEdit1[i]->setRange(1, maximum);
        silgEdit1[i]->setValue(1);
    }
    Label6[0] = new QLabel(QStringLiteral("domanda"), page);
    Label6[1] = new QLabel(QStringLiteral("da:"), page);
    Label6[2] = new QLabel(QStringLiteral("a:"), page);
    grid->addWidget(silgEdit1[0], 3, 2);
    grid->addWidget(Label6[0], 3, 3);
    grid->addWidget(Label6[1], 4, 2);
    grid->addWidget(silgEdit1[1], 4, 3);
    grid->addWidget(Label6[2], 5, 2);
    grid->addWidget(silgEdit1[2], 5, 3);
    connect(silgEdit1[0], &QSpinBox::valueChanged, this, &PrintTestFrm::countChanged);

    Label1[1] = new QLabel(page);
    Label1[1]->setWordWrap(true);
    grid->addWidget(Label1[1], 6, 0, 1, 5);

    Label1[3] = new QLabel(QStringLiteral("Copie"), page);
    Label1[4] = new QLabel(QStringLiteral("Questionario:"), page);
    Label1[5] = new QLabel(QStringLiteral("Soluzioni:"), page);
    for (int i = 0; i < 2; ++i) {
        silgEdit2[i] = new QSpinBox(page);
        // Zero copies leaves that document out. The start values print one questionnaire and no
        // solutions.
        silgEdit2[i]->setRange(0, 999);
        silgEdit2[i]->setValue(i == 0 ? 1 : 0);
    }
    grid->addWidget(Label1[3], 7, 0);
    grid->addWidget(Label1[4], 8, 0, 1, 2);
    grid->addWidget(silgEdit2[0], 8, 2);
    grid->addWidget(Label1[5], 9, 0, 1, 2);
    grid->addWidget(silgEdit2[1], 9, 2);

    auto *buttons = new QHBoxLayout;
    Command3 = new QPushButton(QStringLiteral("A&nteprima..."), this);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command1->setDefault(true);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);

    // Outputs: the two files, then every printer.
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon printerIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    // These two entries must stay first and in this order, matching PrintFileItem (0) and
    // PdfFileItem (1). Printer d then stands at index d + 2.
    ImageCombo1->addItem(fileIcon, QStringLiteral("Stampa su file"));
    ImageCombo1->addItem(fileIcon, QStringLiteral("Stampa su file in formato PDF"));
    const QString current = printerSystem().defaultPrinter();
    int chosen = PrintFileItem;
    for (int d = 0; d < VSPrinter1->deviceCount(); ++d) {
        const QString name = VSPrinter1->deviceName(d);
        ImageCombo1->addItem(printerIcon, name);
        // The first printer is taken provisionally and gives way to the default one when that
        // turns up. With three printers and the third as default, chosen goes from 0 to 2 and then
        // to 4; with no printers it stays on the print file.
        if (name == current || (d == 0 && chosen == PrintFileItem))
            chosen = ImageCombo1->count() - 1;
    }
    ImageCombo1->setCurrentIndex(chosen);
    // activated fires only on a choice by the user, so the initial output has to be applied by
    // hand.
    outputChosen(chosen);
    connect(ImageCombo1, &QComboBox::activated, this, &PrintTestFrm::outputChosen);

    connect(Command4, &QPushButton::clicked, this, [this] {
        VSPrinter1->showDeviceProperties();
        Command2->setText(QStringLiteral("C&hiudi"));
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // After a refused or cancelled run the dialog stays open, so the choices can be corrected.
        if (RunPrintFromDialog(false))
            accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        reject();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        setPointer(PointerShape::Busy);
        // The result is not needed: the dialog stays open either way and the pointer is restored
        // below.
        RunPrintFromDialog(true);
        setPointer(PointerShape::Normal);
    });

    const int count = questionnaire.QuestionCount;
    Option2[0]->setText(QStringLiteral("Tutte (") + QString::number(count)
                        + (count == 1 ? QStringLiteral(" domanda)") : QStringLiteral(" domande)")));
    // The design's size, or more where the texts need it (the outputs' longest entry, the
    // buttons' captions: the design's were measured in another font, and a scaled screen
    // shapes them wider); every input shown and the longest explanation, so that no mode cuts
    // what it shows.
    ImageCombo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Label1[1]->setText(modeExplanation(QuestionChoice::Random));
    // Must be measured before a mode is set, because chooseMode hides inputs and hidden widgets do
    // not count in the size hint.
    const QSize needed = sizeHint();
    Option2[0]->setChecked(true);
    chooseMode(0);
    // expandedTo takes the larger value on each side: a design of 409 by 384 and a need of 450 by
    // 360 give 450 by 384.
    FitFormToScreen(
        this, QSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight)).expandedTo(needed));
}

PrintTestFrm::~PrintTestFrm() = default;

// Input and label 0 belong to the random draw, 1 and 2 to the interval. With all questions chosen
// both flags are false and everything is hidden.
void PrintTestFrm::chooseMode(int mode)
{
    Label1[1]->setText(modeExplanation(mode));
    const bool random = mode == QuestionChoice::Random;
    const bool interval = mode == QuestionChoice::Interval;
    silgEdit1[0]->setVisible(random);
    Label6[0]->setVisible(random);
    for (int i = 1; i <= 2; ++i) {
        silgEdit1[i]->setVisible(interval);
        Label6[i]->setVisible(interval);
    }
    if (random)
        silgEdit1[0]->setFocus();
    else if (interval)
        silgEdit1[1]->setFocus();
}

void PrintTestFrm::countChanged(int count)
{
    Label6[0]->setText(count == 1 ? QStringLiteral("domanda") : QStringLiteral("domande"));
}

void PrintTestFrm::outputChosen(int index)
{
    ImageCombo1->setToolTip(ImageCombo1->itemText(index));
    // A file output has no device properties, and VSPrinter1 keeps the device it had.
    if (index == PrintFileItem || index == PdfFileItem) {
        Command4->setEnabled(false);
        return;
    }
    // The constructor calls this before the dialog is shown; the device is then set silently, with
    // no message box ahead of the dialog.
    if (isVisible()) {
        setPointer(PointerShape::Busy);
        VSPrinter1->setDevice(ImageCombo1->itemText(index));
        setPointer(PointerShape::Normal);
        if (VSPrinter1->error() != 0)
            MsgBox(QStringLiteral("Impossibile utilizzare la stampante specificata."),
                   MessageButtons::Ok, MessageIcon::Information);
    } else {
        VSPrinter1->setDevice(ImageCombo1->itemText(index));
    }
    Command4->setEnabled(true);
}

// Every check and the file dialog come before the window is hidden, so a return of false leaves
// the dialog on screen with the normal pointer.
bool PrintTestFrm::RunPrintFromDialog(bool preview)
{
    const int questionnaireCopies = silgEdit2[0]->value();
    const int solutionsCopies = silgEdit2[1]->value();
    // Only a real print is refused here; a preview of an empty questionnaire goes on to the next
    // checks.
    if (!preview && m_questionnaire.QuestionCount < 1) {
        setPointer(PointerShape::Normal);
        MsgBox(QStringLiteral("Impossibile stampare: è necessario inserire almeno una domanda."),
               MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    if (questionnaireCopies < 1 && solutionsCopies < 1) {
        setPointer(PointerShape::Normal);
        MsgBox(QStringLiteral("Impossibile continuare: non è stato selezionato nessun documento da "
                              "stampare. Specificare almeno una copia."),
               MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    setPointer(PointerShape::Busy);
    QuestionChoice choice;
    for (int i = 0; i < 3; ++i) {
        if (Option2[i]->isChecked())
            choice.mode = i;
    }
    choice.count = silgEdit1[0]->value();
    choice.from = silgEdit1[1]->value();
    choice.to = silgEdit1[2]->value();
    QList<qint16> selection;
    // On failure the last selection and the question order are still those of the previous run.
    if (!BuildQuestionSelection(choice, m_questionnaire.QuestionCount, selection, randomSource())) {
        setPointer(PointerShape::Normal);
        silgEdit1[1]->setFocus();
        return false;
    }
    m_lastSelection = selection;
    m_run.QuestionOrder.clear();
    // Entry q holds q, with an extra entry at 0 so that question numbers from 1 index the list
    // directly: three questions give 0, 1, 2, 3.
    for (int q = 0; q <= m_questionnaire.QuestionCount; ++q)
        m_run.QuestionOrder.append(q);

    // A file name left from an earlier run would make toFile below true and turn a run for a
    // printer into one for a file.
    VSPrinter1->setOutputFile(QString());
    const int output = ImageCombo1->currentIndex();
    QString pdfPath;
    if (!preview && (output == PrintFileItem || output == PdfFileItem)) {
        const bool pdf = output == PdfFileItem;
        const QString path = ShowFileDialog(
            this, pdf ? QStringLiteral("Esporta PDF...") : QStringLiteral("File di stampa..."),
            pdf ? QStringLiteral("pdf") : QStringLiteral("prt"), QString(),
            (pdf ? QStringLiteral("File PDF (*.pdf)|*.pdf|")
                 : QStringLiteral("File di stampa (*.prt)|*.prt|"))
                + QStringLiteral("Tutti i files (*.*)|*.*"),
            1, 2054, QStringLiteral("Save"), QString());
        // An empty path means the file dialog was cancelled.
        if (path.isEmpty()) {
            setPointer(PointerShape::Normal);
            return false;
        }
        // The file is replaced only once the new one is whole; the overwrite was confirmed in
        // the file dialog.
        if (pdf)
            pdfPath = path;
        else
            VSPrinter1->setOutputFile(path);
    }
    if (!preview) {
        hide();
        // Lets the hiding take effect before the layout occupies this thread.
        QApplication::processEvents();
    }
    // Only a print of both documents needs the answer order carried from one to the other; a
    // preview lays out a single document.
    if (!preview && questionnaireCopies > 0 && solutionsCopies > 0)
        StartRememberingAnswerOrder(m_questionnaire.QuestionCount);
    else
        StopRememberingAnswerOrder();

    // Documents written to a file all go into that one file, the solutions last.
    PrintRunOutput collected;
    const bool toFile = !preview && (!pdfPath.isEmpty() || !VSPrinter1->outputFile().isEmpty());
    PrintRunOutput *runOutput = toFile ? &collected : nullptr;
    // The dialog is hidden during a print, so its parent is the window to activate afterwards; for
    // a preview it is still visible and owns the preview window.
    QWidget *owner = preview ? this : parentWidget();
    if (questionnaireCopies > 0) {
        m_printKeys = false;
        // Each job gets its own copy, because PrintQuestionnaire may replace the list and the
        // solutions must start from the same selection.
        QList<qint16> jobSelection = selection;
        PrintQuestionnaire(preview, jobSelection, preview ? 1 : questionnaireCopies, false, pdfPath,
                           owner, VSPrinter1, runOutput);
    }
    // A preview shows the solutions only when no questionnaire copies are asked for: 1 and 1
    // preview the questionnaire, 0 and 1 the solutions.
    if (solutionsCopies > 0 && (!preview || questionnaireCopies < 1)) {
        m_printKeys = true;
        QList<qint16> jobSelection = selection;
        PrintQuestionnaire(preview, jobSelection, preview ? 1 : solutionsCopies, true, pdfPath,
                           owner, VSPrinter1, runOutput);
        m_printKeys = false;
    }
    // With nothing collected no write is started, so a file already at that path is left as it is.
    if (toFile && collected.documents() > 0) {
        if (!pdfPath.isEmpty())
            collected.writePdf(pdfPath);
        else
            collected.writePrintFile(*VSPrinter1);
    }
    StopRememberingAnswerOrder();
    return true;
}
