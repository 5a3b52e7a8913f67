#include "EngineFakes.h"

#include "engine/AnswerChecking.h"
#include "engine/AnswerStrings.h"
#include "engine/AnswerValidation.h"
#include "engine/MaximumScores.h"
#include "engine/QuestionMessages.h"
#include "engine/RunSetup.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTest>

// One respondent through a short run: set-up, collection, validation, immediate checking, a
// return to an answered question and the percentages, with the windows faked.

namespace {

Questionnaire threeQuestions()
{
    // 1: single choice with shuffled answers, key 0010 (answer 3 right).
    QuestionRecord choice = makeQuestion(QuestionType::MultipleChoice, 4, 2);
    choice.ShuffleAnswers = 1;
    choice.MinAnswers = choice.MaxAnswers = 1;
    choice.AnswerKey = QStringLiteral("0010");
    choice.ResultPoints(0, 0) = 2;
    choice.ResultPoints(1, 0) = -1;
    choice.AnswerPoints(2, 1) = 4;
    choice.ShowResultText = {true, true, true};
    // 2: open answer, required, validated as 2 to 20 characters.
    QuestionRecord open = makeQuestion(QuestionType::OpenAnswer, 1, 2);
    open.Options[0] = true;
    open.ValidateInput = 1;
    open.InputLimits = {2, 20, 0};
    open.ResultPoints(0, 0) = 3;
    open.ShowScoreGained = true;
    // 3: image areas, one marker, key 10.
    QuestionRecord image = makeQuestion(QuestionType::ImageAreas, 2, 2);
    image.TypeData = imageTypeData({rect(0, 0, 50, 50), rect(80, 40, 200, 120)});
    image.MinAnswers = image.MaxAnswers = 1;
    image.AnswerKey = QStringLiteral("10");
    image.ResultPoints(0, 0) = 1;
    image.AnswerPoints(0, 1) = 2;
    Questionnaire qn = makeQuestionnaire({choice, open, image}, 2);
    qn.QuestionnaireOptions.RandomOrder = 1;
    return qn;
}

} // namespace

class TestRunFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void oneRespondent()
    {
        ScriptedMessages boxes;
        // Question order 3, 1, 2 (0.99 of 3 takes the last, 0.0 then the first left, the last one
        // left needs no draw), then the answers of question 1 shown at 4, 3, 2, 1.
        RandomScope random(
            std::make_unique<ScriptedRandom>(QList<double> {0.99, 0.0, 0.99, 0.99, 0.99}));
        const Questionnaire qn = threeQuestions();
        RunState run;
        QVERIFY(InitTestSession(qn, run, 0, 0));
        QCOMPARE(run.QuestionOrder, (QList<int> {0, 3, 1, 2}));
        QCOMPARE(run.AnswerOrder.at(1), (QList<int> {0, 4, 3, 2, 1}));

        FakeTextBlocks texts;
        texts.answerBlocks[2] = QStringList {};
        FakeDialogs dialogs;
        FakeQuestionWindow window;
        EngineServices services;
        services.window = &window;
        services.texts = &texts;
        services.dialogs = &dialogs;

        // Position 1, the image: a marker in the first area.
        window.state = AnswerSnapshot();
        window.state.Markers = {markerAt(true, 0, 0)};
        CollectAnswer(qn, run, window, 1, TimeoutStatus::None);
        QVERIFY(ValidateAnswer(qn, run, services, 1));
        CheckAnswer(qn, run, services, 1, false, false);
        QCOMPARE(run.QuestionStates[3].ResultClass, ResultClass::Correct);

        // Position 2, the shuffled choice: the screen's second box is the author's answer 3.
        window.state = AnswerSnapshot();
        window.state.ChoiceMarks = {false, true, false, false};
        CollectAnswer(qn, run, window, 2, TimeoutStatus::None);
        QCOMPARE(run.QuestionStates[1].Answer, QStringLiteral("0010"));
        CheckAnswer(qn, run, services, 2, false, false);
        QCOMPARE(boxes->texts().last(), QStringLiteral("Complimenti, la risposta data è esatta."));

        // Position 3, the open answer: too short first, then accepted.
        run.QuestionStates[2].AcceptedTexts = {QStringLiteral("Roma")};
        window.state = AnswerSnapshot();
        window.state.OpenText = QStringLiteral("R");
        CollectAnswer(qn, run, window, 3, TimeoutStatus::None);
        QVERIFY(!ValidateAnswer(qn, run, services, 3));
        QVERIFY(boxes->texts().last().endsWith(QStringLiteral("un massimo di 20 caratteri.")));
        window.state.OpenText = QStringLiteral("roma");
        CollectAnswer(qn, run, window, 3, TimeoutStatus::None);
        QVERIFY(ValidateAnswer(qn, run, services, 3));
        CheckAnswer(qn, run, services, 3, false, false);
        QCOMPARE(boxes->texts().last(), QStringLiteral("Il punteggio ottenuto è 3."));

        QCOMPARE(run.ResultCounts, (std::array<int, 3> {3, 0, 0}));
        QCOMPARE(run.ScaleScores, (QList<float> {6, 6}));
        QCOMPARE(GetCategoryScorePercent(qn, run, 0), 100.0f);
        QCOMPARE(GetCategoryScorePercent(qn, run, 1), 100.0f);

        // Back to position 2: the answer comes back on the screen; changing it replaces the
        // judgement.
        FakeQuestionWindow fresh;
        fresh.state.ChoiceMarks = QList<bool>(4, false);
        RestoreAnswer(qn, run, fresh, 2);
        QCOMPARE(fresh.state.ChoiceMarks, (QList<bool> {false, true, false, false}));
        fresh.ToggleChoiceBox(1);
        fresh.ToggleChoiceBox(0); // the author's answer 4
        CollectAnswer(qn, run, fresh, 2, TimeoutStatus::None);
        QCOMPARE(run.QuestionStates[1].Answer, QStringLiteral("0001"));
        CheckAnswer(qn, run, services, 2, false, false);
        QCOMPARE(run.ResultCounts, (std::array<int, 3> {2, 1, 0}));
        QCOMPARE(run.ScaleScores, (QList<float> {3, 2}));
        QCOMPARE(run.QuestionStates[1].Score, -1.0f);
        // Maximum on scale 0: 2 + 3 + 1; on scale 1: 4 + 0 + 2.
        QCOMPARE(GetCategoryScorePercent(qn, run, 0), 50.0f);
        QCOMPARE(GetCategoryScorePercent(qn, run, 1), 100.0f / 3);
    }
};

QTEST_GUILESS_MAIN(TestRunFlow)
#include "tst_runflow.moc"
