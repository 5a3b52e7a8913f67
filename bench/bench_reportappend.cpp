// Appending one respondent's line to a shared delimited report of 10,000 lines: the writer
// (open, lock, tail check, header decision, one write, close), beside a plain O_APPEND write of
// the same bytes and beside the open and lock alone.

#include "reports/DelimitedReport.h"
#include "reports/ReportModel.h"

#include "core/Questionnaire.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Times a report append next to its building blocks, on files prepared once. The shared fixture
// builds one questionnaire and report model, turns them into a header and a line of values, and
// fills three files with the same contents. Each file serves one benchmark, so one benchmark's
// appends never change the size another meets. Since main asks for the fixture before running
// anything, this setup stays outside the timings.
struct Fixture
{
    Fixture()
    {
        questionnaire.Questions.reset(1, 20);
        for (int i = 1; i <= 20; ++i) {
            questionnaire.Questions[i].Caption = QStringLiteral("Domanda %1").arg(i);
            ReportAnswerRow row;
            row.questionIndex = i;
            row.given = QStringLiteral("risposta %1").arg(i);
            model.answers << row;
        }
        for (int i = 1; i <= 15; ++i) {
            ReportInfoRow row;
            row.kind = ReportInfoRow::Kind::Data;
            row.label = QStringLiteral("Campo %1:").arg(i);
            row.value = QStringLiteral("valore del campo %1").arg(i);
            model.infoRows << row;
        }
        const DelimitedReportLines lines = DelimitedReportOf(model, questionnaire, true, ',');
        line = lines.values;
        QByteArray contents = lines.header;
        // The header and 9,999 copies of the line make up the 10,000 lines.
        for (int i = 1; i < 10000; ++i)
            contents += line;
        for (const QString &name : {QStringLiteral("writer.txt"), QStringLiteral("plain.txt"),
                                    QStringLiteral("lock.txt")}) {
            QFile file(dir.filePath(name));
            // Once one file fails, ok stays false and the short circuit leaves the remaining files
            // unopened.
            ok = ok && file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
        }
    }
    QTemporaryDir dir;
    Questionnaire questionnaire;
    ReportModel model;
    QByteArray line;
    bool ok = true;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_DelimitedWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("writer.txt"));
    for (auto _ : state) {
        // A fresh copy each time, so path stays the same whatever the call does with its argument.
        QString name = path;
        if (WriteDelimitedReport(name, true, true, QStringLiteral(","), f.model, f.questionnaire)
                .isEmpty())
            state.SkipWithError("the writer failed");
    }
}

void BM_BuildLine(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DelimitedReportOf(f.model, f.questionnaire, true, ','));
}

void BM_PlainAppend(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray path = QFile::encodeName(f.dir.filePath(QStringLiteral("plain.txt")));
    for (auto _ : state) {
        // O_APPEND puts the write at the current end, so the file grows by one line per iteration.
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, f.line.constData(), size_t(f.line.size())) != f.line.size())
            state.SkipWithError("plain write failed");
        ::close(fd);
    }
}

void BM_LockAlone(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray path = QFile::encodeName(f.dir.filePath(QStringLiteral("lock.txt")));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // Zeroing sets l_start and l_len to 0, which with SEEK_SET covers the whole file however
        // long it is, and l_pid to the 0 that open file description locks require.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // F_OFD_SETLK does not wait: a conflicting lock makes it fail at once. The lock belongs to
        // this open file, so the close below releases it for the next iteration.
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0)
            state.SkipWithError("lock failed");
        ::close(fd);
    }
}

} // namespace

BENCHMARK(BM_DelimitedWriter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAppend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LockAlone)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!fixture().ok)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
