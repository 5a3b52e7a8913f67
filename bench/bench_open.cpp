// The open command on a questionnaire of 200 questions, beside the three calls it is built on
// (validation, extraction with the access rules, the data-file load) run directly on the same
// file: what the command adds (status band, caption, media paths, locked mode, the recent
// lists, the opening message) should stay within a tenth of those calls.

#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "core/QuestionnaireDataFile.h"
#include "shell/Commands.h"
#include "support/FakeMainWindow.h"
#include "support/QuestionnaireFixtures.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Questions = 200;

struct Fixture
{
    QTemporaryDir dir;
    QString file;
    QString other;
    bool ok = false;

    Fixture()
    {
        file = dir.filePath(QStringLiteral("Grande.qrl"));
        other = dir.filePath(QStringLiteral("Altro.qrl"));
        ok = writeQuestionnaireFile(file, plainQuestionnaire(Questions, QStringLiteral("Grande")))
            && writeQuestionnaireFile(other,
                                      plainQuestionnaire(Questions, QStringLiteral("Altro")));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenCommand(benchmark::State &state)
{
    if (!fixture().ok) {
        state.SkipWithError("cannot write the questionnaire");
        return;
    }
    FakeMainWindow window;
    for (auto _ : state) {
        bool cancelled = false;
        OpenQuestionnaire(fixture().file, false, cancelled);
        if (AppQuestionnaire().data().QuestionCount != Questions)
            state.SkipWithError("the open failed");
    }
}

// Two questionnaires opened in turn: each open moves the other to the top of the recent list,
// so the settings file is rewritten every time (the same file reopened the same day is not).
void BM_OpenCommandAlternating(benchmark::State &state)
{
    if (!fixture().ok) {
        state.SkipWithError("cannot write the questionnaire");
        return;
    }
    FakeMainWindow window;
    bool first = true;
    for (auto _ : state) {
        bool cancelled = false;
        OpenQuestionnaire(first ? fixture().file : fixture().other, false, cancelled);
        first = !first;
        if (AppQuestionnaire().data().QuestionCount != Questions)
            state.SkipWithError("the open failed");
    }
}

void BM_CoreCallsDirectly(benchmark::State &state)
{
    if (!fixture().ok) {
        state.SkipWithError("cannot write the questionnaire");
        return;
    }
    FakeMainWindow window;
    for (auto _ : state) {
        // The same working folder as the command leaves it: emptied before the extraction.
        if (!ValidateQuestionnaireArchive(AppZip(), fixture().file, true))
            state.SkipWithError("validation failed");
        DeleteFiles(TempFolder() + QStringLiteral("/*.*"), false);
        const QString data = ExtractQuestionnaire(fixture().file);
        if (data.isEmpty() || !LoadQuestionnaireData(data))
            state.SkipWithError("the load failed");
    }
}

} // namespace

BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCommandAlternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreCallsDirectly)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The settings, the recent lists and the working folder are in the private home the test
    // helpers give every program.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!EnsureTempFolder())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
