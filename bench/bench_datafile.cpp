// Opening a large questionnaire: the data-file load beside a plain copy of the same bytes.
// The file has 2000 questions of 6 answers with about 8 KB of text each (some 16 MB).

#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "support/QuestionnaireBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int Questions = 2000;
constexpr int Answers = 6;

struct Fixture
{
    QTemporaryDir dir;
    QString dataPath;
    QList<qint64> blockSizes;

    Fixture()
    {
        qputenv("XDG_CACHE_HOME", dir.path().toLocal8Bit());
        EnsureTempFolder();
        QuestionnaireBuilder b;
        Questionnaire &q = b.questionnaire;
        const Questionnaire sample = QuestionnaireBuilder::sampleQuestionnaire();
        q = sample;
        q.QuestionCount = Questions;
        q.Questions.reset(0, Questions);
        // About 8 KB of rich text per question: the wording and six answers of ~1 KB each, plus
        // the further texts.
        const QString words = QStringLiteral("Testo di prova della domanda, con qualche parola in "
                                             "più perché il blocco sia realistico. ");
        QStringList answers;
        for (int a = 1; a <= Answers; ++a)
            answers.append(words.repeated(10) + QString::number(a));
        for (int i = 1; i <= Questions; ++i) {
            QuestionRecord record = sample.Questions[1];
            record.AnswerCount = Answers;
            record.AnswerPoints.reset(0, Answers - 1, 0, 2);
            q.Questions[i] = record;
            b.textBlocks.append(QuestionnaireBuilder::questionBlock(words.repeated(12), answers,
                                                                    {words, words, words}));
            blockSizes.append(b.textBlocks.last().size());
        }
        dataPath = dir.filePath(QStringLiteral("qofile.qop"));
        if (!b.writeTo(dataPath))
            std::abort();
    }

    static void emptyTemp()
    {
        QDir temp(TempFolder());
        for (const QString &name : temp.entryList(QDir::Files))
            QFile::remove(temp.filePath(name));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void LoadQuestionnaireDataFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::emptyTemp();
        Questionnaire q;
        state.ResumeTiming();
        if (!LoadQuestionnaireData(f.dataPath, q))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(q.QuestionCount);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.dataPath).size());
}

// The same bytes read and written with no parsing: the blocks go to as many files as the load
// writes, the records are read and dropped.
void PlainCopyToQuestionFiles(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::emptyTemp();
        state.ResumeTiming();
        QFile in(f.dataPath);
        in.open(QIODevice::ReadOnly);
        qint64 blocks = 0;
        for (qint64 s : f.blockSizes)
            blocks += s;
        const QByteArray records = in.read(in.size() - blocks - 24);
        benchmark::DoNotOptimize(records.data());
        for (int i = 0; i < f.blockSizes.size(); ++i) {
            QFile out(QuestionTextFileName(i + 1));
            out.open(QIODevice::WriteOnly);
            out.write(in.read(f.blockSizes.at(i)));
        }
        benchmark::DoNotOptimize(in.read(24).data());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.dataPath).size());
}

// The same bytes read and written into one file.
void PlainCopyToOneFile(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString target = JoinPath(TempFolder(), QStringLiteral("copy.bin"));
    for (auto _ : state) {
        state.PauseTiming();
        Fixture::emptyTemp();
        state.ResumeTiming();
        QFile in(f.dataPath);
        in.open(QIODevice::ReadOnly);
        QFile out(target);
        out.open(QIODevice::WriteOnly);
        char buffer[65536];
        qint64 n;
        while ((n = in.read(buffer, sizeof buffer)) > 0)
            out.write(buffer, n);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.dataPath).size());
}

} // namespace

BENCHMARK(LoadQuestionnaireDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopyToQuestionFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopyToOneFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
