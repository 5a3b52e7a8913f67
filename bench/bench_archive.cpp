// Extracting a questionnaire archive of about 100 MB of media with our zip layer, beside the
// system's unzip on the same file, password and folder.

#include "Platform/ZipArchive.h"
#include "support/QrlBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kPassword = QStringLiteral("BenchPassword1");

struct Fixture
{
    Fixture()
    {
        // Media files are already compressed: random bytes stand for them. Twenty files of 5 MB.
        QList<ZipEntrySpec> entries;
        entries.append({QStringLiteral("qofile.ini"), "[Questionnaire]\r\nFileVersion=350\r\n"});
        QRandomGenerator random(20261219);
        for (int i = 0; i < 20; ++i) {
            QByteArray bytes(5 * 1024 * 1024, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            entries.append({QStringLiteral("video%1.avi").arg(i), bytes});
        }
        archive = dir.filePath(QStringLiteral("media.qrl"));
        ok = writeZip(archive, entries, kPassword);
    }
    QTemporaryDir dir;
    QString archive;
    bool ok = false;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QString freshFolder(const QString &name)
{
    QDir folder(fixture().dir.filePath(name));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}

void BM_ZipArchiveExtract(benchmark::State &state)
{
    if (!fixture().ok) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder(QStringLiteral("ours"));
        state.ResumeTiming();
        ZipArchive zip;
        zip.setPassword(kPassword);
        zip.open(fixture().archive);
        if (zip.extract(folder, QStringLiteral("*.*")) != ZipResult::Ok)
            state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(state.iterations() * 100 * 1024 * 1024);
}

void BM_UnzipCommand(benchmark::State &state)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty() || !fixture().ok) {
        state.SkipWithError("unzip not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder(QStringLiteral("unzip"));
        state.ResumeTiming();
        const int code = QProcess::execute(unzip,
                                           {QStringLiteral("-qq"), QStringLiteral("-o"),
                                            QStringLiteral("-j"), QStringLiteral("-P"), kPassword,
                                            fixture().archive, QStringLiteral("-d"), folder});
        if (code != 0)
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * 100 * 1024 * 1024);
}

} // namespace

BENCHMARK(BM_ZipArchiveExtract)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
