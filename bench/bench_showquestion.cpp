// Showing a question of each of the six types in the real question window (its controls built,
// its texts read from its text file, the question laid out and its text controls laid out at
// their widths), beside reading the same texts alone into rich-text documents and laying them
// out at the widths the window gave them. The window should cost at most twice the texts alone.

#include "question/forms/QuestionFrm.h"
#include "question/forms/TwipsGeometry.h"

#include "Platform/RichTextDocument.h"
#include "Platform/forms/RichTextControl.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/QuestionnaireDataFile.h"
#include "core/TextControlHelpers.h"
#include "question/QuestionTexts.h"

#include "question/forms/QuestionTestRun.h"
#include "support/DisplaySample.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The sample loaded as an open does, and a test begun on it in a shown main window.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<RunningTest> test;
    // Per position: the widths in twips of the question text and of each answer text.
    QHash<int, QList<int>> widths;

    Fixture()
    {
        const QString picture = dir.filePath(QStringLiteral("mappa.png"));
        const QString file = dir.filePath(QStringLiteral("esempio.qop"));
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (!image.save(picture, "PNG") || !displaySample(picture).writeTo(file)
            || !LoadQuestionnaireData(file))
            qFatal("the sample could not be written and loaded");
        test = std::make_unique<RunningTest>(RunningTest::Loaded {});
        for (int position = 1; position <= 6; ++position) {
            show(position);
            QList<int> w {twipsGeometry(test->window->TXTextControl1).width()};
            for (RichTextControl *answer : std::as_const(test->window->TXTextControl2))
                w << twipsGeometry(answer).width();
            widths.insert(position, w);
        }
    }

    void show(int position)
    {
        QuestionFrm &window = *test->window;
        window.setTimerEnabled(1, false);
        AppRunState().CurrentPosition = position;
        window.ShowQuestion(position);
        // The controls' resizes and their text layouts.
        QCoreApplication::sendPostedEvents();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

const char *const TypeNames[] = {"", "choice", "open", "true/false", "matching", "cloze", "image"};

void BM_ShowQuestion(benchmark::State &state)
{
    Fixture &f = fixture();
    const int position = int(state.range(0));
    state.SetLabel(TypeNames[position]);
    for (auto _ : state)
        f.show(position);
}

void BM_TextsAlone(benchmark::State &state)
{
    Fixture &f = fixture();
    const int position = int(state.range(0));
    state.SetLabel(TypeNames[position]);
    const QuestionRecord &question
        = AppQuestionnaire().data().Questions[AppRunState().questionAt(position)];
    const QList<int> order
        = AppRunState().AnswerOrder.value(AppRunState().questionAt(position)).mid(1);
    const QList<int> &widths = f.widths.value(position);
    for (auto _ : state) {
        RichTextDocument text;
        RichTextDocument scratch;
        QList<std::shared_ptr<RichTextDocument>> answers;
        QuestionTextTargets targets;
        targets.question = &text;
        targets.scratch = &scratch;
        for (int i = 1; i < widths.size(); ++i) {
            answers << std::make_shared<RichTextDocument>();
            targets.answers << answers.last().get();
        }
        benchmark::DoNotOptimize(LoadQuestionTexts(question, order, targets));
        int height = text.LayoutHeight(widths.value(0));
        for (int i = 0; i < answers.size(); ++i)
            height += answers.at(i)->LayoutHeight(widths.at(i + 1));
        benchmark::DoNotOptimize(height);
    }
}

} // namespace

BENCHMARK(BM_ShowQuestion)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextsAlone)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // The settings, the recent lists and the working folder are in the private home the test
    // helpers give every program.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareTestEnvironment();
    ShowWelcomeWindow = false;
    if (!EnsureTempFolder())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture().test.reset();
    return 0;
}
