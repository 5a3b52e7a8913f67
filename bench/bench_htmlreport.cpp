// Adding one respondent to a shared HTML report of 10,000 rows whose 10,000 detail pages lie
// beside it: the whole update (wait, exclusive lock file, read, row, first free page name, the
// page, the new report written, synced and renamed over the old, lock released), beside
// rereading and rewriting that file once through QSaveFile.

#include "reports/HtmlReportFixtures.h"

#include "reports/HtmlDetailPage.h"
#include "reports/SharedHtmlReport.h"

#include "core/AppFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Counts the table rows and the detail pages alike, so page numbers run from 0 to 9999.
constexpr int rows = 10000;

struct Fixture
{
    // The cache and configuration homes must point into the temporary folder before
    // EnsureTempFolder runs. If either it or the load fails, ok stays false and main stops before
    // any benchmark.
    Fixture()
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        ok = EnsureTempFolder() && fixture.load(dir.path(), 3);
        if (!ok)
            return;
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 0, 0));
        report = dir.filePath(QStringLiteral("rep.htm"));
        fixture.values[1] = QStringLiteral("Rispondente 1");
        // The new report already holds the first respondent, so the loop starts at 1: row n names
        // page n but respondent n + 1, ending with page 9999 for "Rispondente 10000".
        QByteArray contents = NewHtmlReport(fixture.source(), DetailFileName(report, 0), now);
        for (int n = 1; n < rows; ++n) {
            fixture.values[1] = QStringLiteral("Rispondente %1").arg(n + 1);
            InsertHtmlUserRow(contents, fixture.source(), DetailFileName(report, n), now);
        }
        // Rendered once and written under every name: the benchmarks need the pages to exist, not
        // to differ. After a first failure the && skips the remaining writes.
        const QByteArray page = HtmlDetailPage(fixture.source(), now);
        for (int n = 0; n < rows; ++n)
            ok = ok && WriteWholeFile(DetailFileName(report, n), page) == 0;
        // Two copies, because BM_AddRespondent changes rep.htm; copy.htm keeps its size for the
        // rewriting benchmark whatever the order of the runs.
        for (const QString &path : {report, dir.filePath(QStringLiteral("copy.htm"))}) {
            QFile file(path);
            ok = ok && file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
        }
        size = contents.size();
    }
    QTemporaryDir dir;
    HtmlFixture fixture;
    QString report;
    qint64 size = 0;
    bool ok = true;
};

// Built at the first call, which main makes before the benchmarks start, so the 10,000 pages never
// count in a timing.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_AddRespondent(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // A fresh copy for each update, so that f.report stays as the other benchmarks expect it.
        QString path = f.report;
        const QString page = UpdateSharedHtmlReport(path, f.fixture.source());
        if (page.isEmpty())
            state.SkipWithError("the update failed");
        // The next respondent finds the same folder: its page is removed, not timed.
        state.PauseTiming();
        ::unlink(QFile::encodeName(page).constData());
        state.ResumeTiming();
    }
    // The size as first built, in units of 1,000,000 bytes, without the rows added by the
    // iterations.
    state.counters["report MB"] = double(f.size) / 1e6;
}

void BM_RewriteThroughQSaveFile(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("copy.htm"));
    for (auto _ : state) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        const QByteArray bytes = in.readAll();
        in.close();
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            state.SkipWithError("write failed");
    }
}

void BM_FirstFreePageName(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DetailFileName(f.report, FirstFreeDetailNumber(f.report)));
}

} // namespace

// Wall-clock time, since waiting for a lock or for the disk to sync uses hardly any processor
// time.
BENCHMARK(BM_AddRespondent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RewriteThroughQSaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstFreePageName)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!fixture().ok)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
