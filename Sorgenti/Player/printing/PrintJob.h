#pragma once

#include <QList>
#include <QString>

#include <memory>

class PageDocument;
class RandomSource;
class StatusBar;
struct Questionnaire;
struct RunState;

// The documents of one print run written to one file: each finished document is added in turn,
// so questionnaire copies, further copies and the solutions copy follow each other in that file,
// which is written once at the end.
class PrintRunOutput
{
public:
    PrintRunOutput();
    ~PrintRunOutput();
    void add(const PageDocument &document);
    int documents() const { return m_documents; }
    int pageCount() const;
    // Writes the collected pages as a PDF file, or to the print file of `device` (its output file
    // set); a failure is reported and leaves an earlier file of that name as it was.
    bool writePdf(const QString &path);
    bool writePrintFile(PageDocument &device);
    const PageDocument &collected() const { return *m_collected; }

private:
    std::unique_ptr<PageDocument> m_collected;
    int m_documents = 0;
};

struct PrintJobRequest
{
    bool preview = false;
    int copies = 1; // below 1 counts as 1
    bool solutions = false;
    QString pdfPath; // empty: the printer, or the target's output file when it has one
    // Collects the documents written to a file (PDF or print file) instead of writing each
    // one; the caller writes the file once all jobs of the run are done. Null: written here.
    PrintRunOutput *output = nullptr;
    // Non-zero: the solutions sign on every page of a solutions copy (the print dialog's
    // documents; previews show none).
    bool solutionsMark = true;
};

// Lays the questionnaire out on `target` and delivers it: title, messages, respondent data,
// the questions of `selection` (a first element -1 stands for all and is replaced by them),
// the closing message and the evaluation tables; headers, footers and blanking over each
// finished document. One document when the device makes the copies, otherwise one per copy.
// Delivery: to the PDF file, the printer or the target's print file; a preview leaves the
// finished document on target. False when a document could not be begun (reported, with its
// code; the status band reset and nothing delivered).
bool PrintQuestionnaireOn(PageDocument &target, const Questionnaire &questionnaire, RunState &run,
                          QList<qint16> &selection, const PrintJobRequest &request,
                          RandomSource &random, StatusBar &status);

// One document of the job, begun, laid out and ended on target; the begin error (0 none).
int LayOutQuestionnaireDocument(PageDocument &target, const Questionnaire &questionnaire,
                                RunState &run, QList<qint16> &selection, bool solutions,
                                RandomSource &random, StatusBar &status);
