/*
 * Builds the HTML detail page of a run, finds a free numbered name for it and writes it to disk.
 * HtmlDetailPage assembles the page as bytes and calls HtmlDetailRow for each shown question, both
 * reading the questionnaire and the run from one HtmlReportSource. DetailFileName writes the
 * numbered names and FirstFreeDetailNumber recognises them in a folder, so the two patterns have
 * to change together. WriteHtmlDetailFile joins the parts: it builds the page once and repeats the
 * write through WriteWholeFile until it succeeds or the user gives up.
 */
#include "HtmlDetailPage.h"

#include "reports/AnswerFilter.h"
#include "reports/AnswerTexts.h"
#include "reports/ReportFileAppend.h"
#include "reports/ReportModel.h"

#include "Platform/CheckedSave.h"
#include "Platform/MessageService.h"
#include "Platform/WholeWrite.h"
#include "core/Files.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Used with pageParagraphEnd as a pair: the end closes these tags in reverse order.
constexpr const char *pageParagraph = "<p><small><small><font face=\"Verdana\">";
constexpr const char *pageParagraphEnd = "</font></small></small></p>\r\n";

// Backgrounds of a row's two cells. The pointers refer to string literals, so a copy can be
// returned and kept freely.
struct RowColours
{
    const char *number;
    const char *text;
};

// Blue shades mean that nothing was checked, for the run or for this question. Otherwise the
// result class decides: green, red, or the grey at the end for Null and any other value.
RowColours coloursOf(const HtmlReportSource &source, const QuestionRecord &question, int position)
{
    if (!source.run.HasCheckedAnswers || !IsCheckedQuestion(question))
        return {"#E6E6FF", "#F4F4FF"};
    switch (source.run.reportedResultClass(position)) {
    case ResultClass::Correct:
        return {"#E6FFE6", "#F4FFF4"};
    case ResultClass::Wrong:
        return {"#FFE6E6", "#FFF4F4"};
    case ResultClass::Null:
        break;
    }
    return {"#E6E6E6", "#F4F4F4"};
}

// The lines of one label per scale: "<label>: value", the first opening the paragraph.
void appendScaleLines(QByteArray &page, const HtmlReportSource &source, const QString &label,
                      const std::function<QString(int scale)> &valueOf)
{
    const BoundedArray<NameValuePair> &scales = source.questionnaire.ScoreScales;
    // At least scale 0 is written, even when there are no scales, so the paragraph opened at s = 0
    // is closed at s = last. One scale shows the bare label; with last = 2 each line names its
    // scale and the first two end in a line break.
    const int last = std::max(0, scales.upper());
    for (int s = 0; s <= last; ++s) {
        if (s == 0)
            page += pageParagraph;
        if (last == 0)
            page += label.toLatin1() + ':';
        else
            page += label.toLatin1() + " (" + HtmlText(scales.value(s).Name) + "):";
        page += ' ' + HtmlText(valueOf(s));
        page += s < last ? QByteArrayLiteral("<br>\r\n") : QByteArray(pageParagraphEnd);
    }
}

// A descriptor for writing of the regular file at name, never through a link; -1 with error
// set for anything else or a file that cannot be written. A device is not opened at all.
int openExistingFile(const QByteArray &name, int &error)
{
    // lstat looks at the name itself and not at a link's target, so the kind of file is known
    // before anything is opened.
    struct stat seen;
    if (::lstat(name.constData(), &seen) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISREG(seen.st_mode)) {
        error = S_ISLNK(seen.st_mode) ? ELOOP : S_ISDIR(seen.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // The name may change after lstat. O_NOFOLLOW makes the open fail on a link put there since,
    // and O_NONBLOCK keeps it from waiting on a pipe that has no reader.
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // The opened file must be the one examined above. Inode numbers are unique only within a
    // device, so both numbers are compared.
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != seen.st_ino
        || opened.st_dev != seen.st_dev) {
        error = EAGAIN; // replaced meanwhile
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// The initialiser of the local static runs on the first call only; the setting then holds for the
// whole process.
void IgnoreFileSizeLimitSignal()
{
    // A write beyond the file size limit then fails with EFBIG instead of ending the program.
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(ignored);
}

// One table row: the position in the left cell; the question, its score and the answers in the
// right one. A position without a state, or with a question number outside Questions, gives an
// empty array, which a caller can append without a test.
QByteArray HtmlDetailRow(const HtmlReportSource &source, int position)
{
    const RunState &run = source.run;
    const QuestionState *state = run.stateAt(position);
    const int q = run.questionAt(position);
    if (!state || !source.questionnaire.Questions.contains(q))
        return {};
    const QuestionRecord &question = source.questionnaire.Questions[q];
    const RowColours colours = coloursOf(source, question, position);
    const QuestionTexts texts = ReadQuestionTexts(question);
    const AnswerItems items
        = BuildAnswerItems(question, *state, texts.answers, AnswerTextVariant::HtmlRow);
    const bool showsScores = HtmlShowsScores(source.questionnaire);

    QByteArray row;
    row += "<tr>\r\n";
    row += "<td width=\"10%\" align=\"center\" bgcolor=\"";
    row += colours.number;
    row += "\"><small><small><font face=\"Verdana\">" + QByteArray::number(position)
        + "</font></small></small></td>\r\n";
    row += "<td width=\"90%\" bgcolor=\"";
    row += colours.text;
    row += "\"><font face=\"Verdana\"><small><small><strong>" + HtmlText(texts.question)
        + "</strong>";
    if (showsScores)
        row += " (" + HtmlScoreText(double(state->Score)).toLatin1() + ')';
    row += "</small></small><br>\r\n";
    row += "<small><small>Risposta data: "
        + HtmlText(JoinAnswerItems(items.given, AnswerTextVariant::HtmlRow)) + "</small></small>";
    // The same condition as in coloursOf, so the right answer appears exactly in the rows coloured
    // by result.
    if (run.HasCheckedAnswers && IsCheckedQuestion(question))
        row += "<br>\r\n<small><small>Risposta esatta: "
            + HtmlText(JoinAnswerItems(items.right, AnswerTextVariant::HtmlRow))
            + "</small></small>";
    row += "</font></td>\r\n";
    row += "</tr>\r\n";
    return row;
}

QByteArray HtmlDetailPage(const HtmlReportSource &source, const QDateTime &now)
{
    const Questionnaire &questionnaire = source.questionnaire;
    const RunState &run = source.run;
    QByteArray page;
    // Room for a page of ordinary size, to avoid repeated growth; a longer page still grows past
    // it.
    page.reserve(16384);
    page += "<html>\r\n\r\n<!--QopQuestionnaireID=" + HtmlText(questionnaire.CompilationCode)
        + "-->\r\n\r\n<head>\r\n";
    const QByteArray title = HtmlText(HtmlReportTitle(questionnaire));
    page += "<title>" + title + "</title>\r\n";
    page += HtmlHeadLines();
    page += "\r\n<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n\r\n";
    page += "<p align=\"center\"><font face=\"Verdana\"><big><strong>File di dettaglio</strong>"
            "</big></font></p>\r\n";
    page += pageParagraph;
    page += "Titolo questionario: " + title + "<br>\r\n";
    page += "Argomento: " + HtmlText(HtmlReportTopic(questionnaire)) + "<br>\r\n";
    page += "Autore: " + HtmlText(questionnaire.QuestionnaireHeader.Info[11])
        + "</font></small></small></p>\r\n";
    page += pageParagraph;
    page += "File di dettaglio creato il: " + HtmlDateText(now).toLatin1() + "<br>\r\n";
    page += "Questionario iniziato il: " + HtmlDateText(run.RunStart).toLatin1() + "<br>\r\n";
    page += "Questionario terminato il: " + HtmlDateText(run.RunEnd).toLatin1() + "<br>\r\n";
    page += "Tempo totale: " + RunLengthText(run.RunStart, run.RunEnd).toLatin1()
        + "</font></small></small></p>\r\n";

    // The paragraph opens with the first field and closes with the last, so without fields neither
    // end is written. "Nome" and "Nome:" both appear as "Nome:", since the colon is added only
    // where it is lacking.
    const BoundedArray<UserDataField> &fields = questionnaire.UserDataFields;
    for (int i = 1; i <= fields.upper(); ++i) {
        if (i == 1)
            page += pageParagraph;
        QString label = fields[i].Name;
        if (!label.endsWith(QLatin1Char(':')))
            label += QLatin1Char(':');
        page += HtmlText(label) + ' ' + HtmlText(source.userDataValues.value(i));
        page += i < fields.upper() ? QByteArrayLiteral("<br>\r\n") : QByteArray(pageParagraphEnd);
    }

    // The shown count gets a line only when it differs from the total, as when a run of 20
    // questions showed 15.
    const int shown = run.shownQuestionCount();
    page += pageParagraph;
    page += "Domande totali: " + QByteArray::number(run.RunQuestionCount);
    if (shown != run.RunQuestionCount)
        page += "<br>\r\nDomande mostrate: " + QByteArray::number(shown);
    if (run.HasCheckedAnswers) {
        // The labels must keep the order of ResultCounts. A count of 0 leaves its line out.
        const char *labels[3] = {"Risposte esatte: ", "Risposte errate: ", "Risposte nulle: "};
        for (std::size_t c = 0; c < 3; ++c) {
            if (run.ResultCounts[c] > 0)
                page += QByteArrayLiteral("<br>\r\n") + labels[c]
                    + QByteArray::number(run.ResultCounts[c]);
        }
    }
    page += pageParagraphEnd;

    if (HtmlShowsScores(questionnaire)) {
        appendScaleLines(page, source, QStringLiteral("Punteggio"),
                         [&](int s) { return HtmlScoreText(double(run.ScaleScores.value(s))); });
        appendScaleLines(page, source, QStringLiteral("Valutazione"),
                         [&](int s) { return run.EvaluationTexts.value(s); });
    }

    page += "<table border=\"0\" width=\"100%\" cellspacing=\"1\" cellpadding=\"0\">\r\n";
    // Questions not shown are skipped but keep their position, so the numbers in the table can
    // have gaps: 1, 2, 4.
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const QuestionState *state = run.stateAt(p);
        if (state && state->Shown)
            page += HtmlDetailRow(source, p);
    }
    page += "</table>\r\n";
    page += HtmlFooter();
    return page;
}

// Puts the number, padded to four digits, and .htm in place of the extension: "/rep/prova.txt"
// with 7 gives "/rep/prova0007.htm", and 12345 keeps its five digits. The dot is sought in the
// name alone, so one in a folder's name is not taken for an extension.
QString DetailFileName(const QString &path, int n)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    // The number is formatted apart from the name, so a "%1" in the path is not taken for a
    // placeholder.
    return folder + stem + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))
        + QStringLiteral(".htm");
}

namespace {

// The slash is kept, so "/x.htm" gives "/" and not an empty name. A bare file name means the
// current folder.
QString folderOfPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
}

// The numbers whose detail names entries of path's folder hold, from one pass over the folder;
// false when the folder cannot be listed.
bool takenDetailNumbers(const QString &path, std::vector<int> &taken)
{
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Encoded once, so that the bytes readdir delivers can be compared without decoding each
    // entry.
    const QByteArray stem = QFile::encodeName(dot < 0 ? fileName : fileName.left(dot));
    DIR *dir = ::opendir(QFile::encodeName(folderOfPath(path)).constData());
    if (!dir)
        return false;
    while (const struct dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        // The 8 stands for at least four digits and the four characters of ".htm": "prova0007.htm"
        // has 13 characters, just enough for the stem "prova".
        if (name.size() < stem.size() + 8 || !name.startsWith(stem) || !name.endsWith(".htm"))
            continue;
        const QByteArrayView digits = name.sliced(stem.size(), name.size() - stem.size() - 4);
        // Four digits, or more without a leading zero: the names the numbers are written as.
        if (digits.size() > 10 || (digits.size() > 4 && digits.front() == '0'))
            continue;
        // At most ten characters reach this point, so the sum fits a qint64. It is used only if
        // every character was a digit and the value fits an int.
        qint64 n = 0;
        bool number = true;
        for (const char c : digits) {
            number = number && c >= '0' && c <= '9';
            n = n * 10 + (c - '0');
        }
        if (number && n <= std::numeric_limits<int>::max())
            taken.push_back(int(n));
    }
    ::closedir(dir);
    return true;
}

} // namespace

// Reads the folder once and works the answer out from the numbers found, instead of asking the
// file system about each name. A negative start counts as 0.
int FirstFreeDetailNumber(const QString &path, int from)
{
    from = std::max(0, from);
    std::vector<int> numbers;
    if (!takenDetailNumbers(path, numbers)) {
        // When the folder cannot be listed, the names are tried one by one. The search ends at the
        // largest int, so n does not overflow.
        for (int n = from;; ++n) {
            if (n == std::numeric_limits<int>::max() || !FileExists(DetailFileName(path, n)))
                return n;
        }
    }
    // k names take at most k numbers: the first free one from `from` lies below from + k + 1.
    std::vector<bool> taken(std::size_t(from) + numbers.size() + 1, false);
    // With from = 1 and the numbers 1, 2 and 5 the table covers 0 to 4. The 5 lies outside and
    // cannot matter, and the first free number is 3.
    for (const int n : numbers) {
        if (n >= from && std::size_t(n) < taken.size())
            taken[std::size_t(n)] = true;
    }
    for (std::size_t n = std::size_t(from); n < taken.size(); ++n) {
        if (!taken[n])
            return int(std::min<std::size_t>(n, std::size_t(std::numeric_limits<int>::max())));
    }
    // The table has one more place from `from` on than there are numbers, so the loop above finds
    // a free one before this.
    return std::numeric_limits<int>::max();
}

// Gives 0 on success, otherwise the error number of the step that failed. What a failure undoes
// depends on what stood at path before: nothing, an empty file or a file with content.
int WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    IgnoreFileSizeLimitSignal();
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the test for an existing name and the creation one step. `created` remembers
    // that this call made the file, and only then may the end of the function unlink it.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    const bool created = fd >= 0;
    if (!created) {
        // Only an existing name leads on to the checks below; a missing folder or a refused right,
        // for example, is reported at once.
        if (errno != EEXIST)
            return errno;
        int error = 0;
        fd = openExistingFile(name, error);
        if (fd < 0)
            return error;
        struct stat st;
        // A failed fstat takes the same way, since the file cannot be known to be empty.
        if (::fstat(fd, &st) != 0 || st.st_size != 0) {
            // A file with content is replaced whole or not at all: a failed write leaves it as
            // it was.
            ::close(fd);
            return SaveWholeFile(path, bytes, {.followLinks = false, .sync = false});
        }
    }
    // A new file, or an empty one, is written in place: a failure removes the new file and
    // leaves the empty one empty.
    int error = WriteWhole(fd, bytes.constData(), bytes.size()) ? 0 : errno;
    // The write's errno is already kept in error, so ftruncate may change errno. Its own result is
    // set aside because the write's failure is what gets reported.
    if (error && !created) {
        [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);
    }
    // close can report a write error that came late; it counts only if the write itself succeeded.
    // EINTR is not taken as a failure, and close is not repeated.
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (error && created)
        ::unlink(name.constData());
    return error;
}

// Each retry writes the same bytes, creation time included, because the page is built before the
// loop. Any answer other than Retry ends it with false.
bool WriteHtmlDetailFile(const QString &path, const HtmlReportSource &source, const QDateTime &now)
{
    const QByteArray page = HtmlDetailPage(source, now);
    for (;;) {
        const int error = WriteWholeFile(path, page);
        if (!error)
            return true;
        if (MsgBox(ReportSaveErrorText(error), MessageButtons::RetryCancel, MessageIcon::Warning)
            != MessageAnswer::Retry)
            return false;
    }
}
