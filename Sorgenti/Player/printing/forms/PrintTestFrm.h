#pragma once

#include <QDialog>
#include <QList>

class PageDocument;
class PrintRunOutput;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct Questionnaire;
struct RunState;

// Prints or previews the questionnaire: the questions of `selection` (-1 alone: every question,
// replaced by them), `copies` copies (below 1: one), the solutions copy when `solutions`, into
// the PDF file `pdfPath` when it is not empty. A preview is shown in the preview window, from
// which the user may print it. `printer` is the document the print dialog prepared (its device
// or print file); null: a document of its own on the default printer. `output`, when given,
// collects documents written to a file instead of writing each.
void PrintQuestionnaire(bool preview, QList<qint16> &selection, int copies, bool solutions,
                        const QString &pdfPath, QWidget *owner = nullptr,
                        PageDocument *printer = nullptr, PrintRunOutput *output = nullptr);

// The print dialog ("Stampa..."): the question choice (all, a number drawn at random, an
// interval), the copies of the questionnaire and of the solutions, and the output (a print file,
// a PDF file or a printer).
class PrintTestFrm : public QDialog
{
    Q_OBJECT

public:
    explicit PrintTestFrm(const Questionnaire &questionnaire, RunState &run,
                          QWidget *parent = nullptr);
    ~PrintTestFrm() override;

    QTabWidget *fpTabPro1 = nullptr;
    QComboBox *ImageCombo1 = nullptr;
    QPushButton *Command4 = nullptr; // "&Proprietà..."
    QRadioButton *Option2[3] = {nullptr, nullptr, nullptr}; // Tutte, Casuale, Intervallo
    QSpinBox *silgEdit1[3] = {nullptr, nullptr, nullptr}; // count, from, to
    QLabel *Label6[3] = {nullptr, nullptr, nullptr};
    QLabel *Label1[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    QSpinBox *silgEdit2[2] = {nullptr, nullptr}; // questionnaire copies, solutions copies
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "A&nteprima..."
    PageDocument *VSPrinter1 = nullptr;
    PageDocument *VSPrinter2 = nullptr;

    // The solutions copy is being laid out.
    bool PrintKeys() const { return m_printKeys; }

    // The work of "&Ok" (preview false) and "A&nteprima..." (preview true): true when the jobs
    // were started or the preview shown.
    bool RunPrintFromDialog(bool preview);
    // The selection of the last run (tests read the random draw).
    const QList<qint16> &lastSelection() const { return m_lastSelection; }

    static constexpr int PrintFileItem = 0;
    static constexpr int PdfFileItem = 1;

private:
    void chooseMode(int mode);
    void outputChosen(int index);
    void countChanged(int count);

    const Questionnaire &m_questionnaire;
    RunState &m_run;
    bool m_printKeys = false;
    QList<qint16> m_lastSelection;
};
