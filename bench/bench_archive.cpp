// Opening a questionnaire archive as the open command does (validation, then extraction of every
// entry into the working folder), the extraction alone, and the system's unzip on the same file,
// password and folder: at 1, 10 and 100 MB, of media-like (incompressible) and of compressible
// content. Every figure is wall-clock time of the operation alone; emptying the folder between
// iterations is not counted.

#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/QuestionnaireArchive.h"
#include "support/QrlBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Entries of at most 5 MB, as a questionnaire's pictures, sounds and films.
QByteArray content(qint64 bytes, bool compressible, QRandomGenerator &random)
{
    QByteArray out(bytes, Qt::Uninitialized);
    if (!compressible) {
        random.fillRange(reinterpret_cast<quint32 *>(out.data()), out.size() / 4);
        return out;
    }
    // Text of words from a small vocabulary: deflates to about a third.
    static const char *const words[]
        = {"domanda ", "risposta ", "punteggio ", "questionario ", "tempo ",   "corretta ",
           "errata ",  "sezione ",  "scala ",     "aiuto ",        "oggetto ", "testo\r\n"};
    qsizetype at = 0;
    while (at < out.size()) {
        const char *word = words[random.bounded(12)];
        for (; *word && at < out.size(); ++word)
            out[at++] = *word;
    }
    return out;
}

struct Archive
{
    QString path;
    qint64 bytes = 0;
};

const Archive &archive(int megabytes, bool compressible)
{
    static QMap<int, Archive> archives;
    const int key = megabytes * 2 + (compressible ? 1 : 0);
    if (!archives.contains(key)) {
        QRandomGenerator random(20261219 + key);
        QrlBuilder builder;
        builder.addUser({});
        const qint64 total = qint64(megabytes) * 1024 * 1024;
        const qint64 piece = std::min<qint64>(total, 5 * 1024 * 1024);
        for (int i = 0; qint64(i) * piece < total; ++i)
            builder.addFile(QStringLiteral("video%1.avi").arg(i),
                            content(piece, compressible, random));
        Archive made;
        made.path = workDir().filePath(QStringLiteral("media%1.qrl").arg(key));
        made.bytes = total;
        if (!builder.write(made.path))
            made.path.clear();
        archives.insert(key, made);
    }
    return archives[key];
}

void emptyFolder(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

template<typename Operation> void run(benchmark::State &state, Operation operation)
{
    const Archive &a = archive(int(state.range(0)), state.range(1) != 0);
    if (a.path.isEmpty()) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    for (auto _ : state) {
        emptyFolder(TempFolder());
        QElapsedTimer timer;
        timer.start();
        if (!operation(a.path)) {
            state.SkipWithError("the operation failed");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.SetBytesProcessed(state.iterations() * a.bytes);
    state.SetLabel(state.range(1) ? "compressible" : "media");
}

void BM_OpenArchive(benchmark::State &state)
{
    run(state, [](const QString &path) {
        ZipArchive zip;
        if (!ValidateQuestionnaireArchive(zip, path, false))
            return false;
        zip.setPassword(ArchivePassword());
        zip.open(path);
        return zip.extract(TempFolder(), QStringLiteral("*.*")) == ZipResult::Ok;
    });
}

// What opening did before: every entry read whole by a test of the archive, then again by the
// extraction.
void BM_TestThenExtract(benchmark::State &state)
{
    run(state, [](const QString &path) {
        ZipArchive zip;
        zip.setPassword(ArchivePassword());
        zip.open(path);
        if (!zip.test() || zip.count() < 2)
            return false;
        return zip.extract(TempFolder(), QStringLiteral("*.*")) == ZipResult::Ok;
    });
}

void BM_ExtractOnly(benchmark::State &state)
{
    run(state, [](const QString &path) {
        ZipArchive zip;
        zip.setPassword(ArchivePassword());
        zip.open(path);
        return zip.extract(TempFolder(), QStringLiteral("*.*")) == ZipResult::Ok;
    });
}

void BM_UnzipCommand(benchmark::State &state)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) {
        state.SkipWithError("unzip not installed");
        return;
    }
    run(state, [&unzip](const QString &path) {
        return QProcess::execute(unzip,
                                 {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("-j"),
                                  QStringLiteral("-P"), ArchivePassword(), path,
                                  QStringLiteral("-d"), TempFolder()})
            == 0;
    });
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (const int megabytes : {1, 10, 100})
        for (const int compressible : {0, 1})
            b->Args({megabytes, compressible});
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
}

} // namespace

BENCHMARK(BM_OpenArchive)->Apply(sizes);
BENCHMARK(BM_TestThenExtract)->Apply(sizes);
BENCHMARK(BM_ExtractOnly)->Apply(sizes);
BENCHMARK(BM_UnzipCommand)->Apply(sizes);

int main(int argc, char **argv)
{
    // The working folder and the settings in a folder of the benchmark's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(workDir().filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workDir().filePath(QStringLiteral("config"))));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
