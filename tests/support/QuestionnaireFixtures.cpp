/*
 * Fills a builder with small arrays and plain settings, then turns such a builder into an archive
 * on disk. plainQuestionnaire sets each question's record and appends its text block in the same
 * loop, so that the two stay in step. writeQuestionnaireFile builds the bytes and puts them into
 * its own copy of the archive builder.
 */
#include "QuestionnaireFixtures.h"

QuestionnaireBuilder plainQuestionnaire(int questions, const QString &title)
{
    QuestionnaireBuilder b;
    Questionnaire &q = b.questionnaire;
    if (!title.isNull()) {
        q.QuestionnaireHeader.Properties.reset(1, 1);
        q.QuestionnaireHeader.Properties[1] = {QStringLiteral("Titolo"), title};
    }
    q.ScoreScales.reset(0, 0);
    q.ScoreScales[0] = {QStringLiteral("Punteggio"), QString()};
    q.EvaluationRanges.reset(0, 0, 0, 0);
    q.FunctionProtection.reset(-4, -1);
    for (int k = -4; k <= -1; ++k)
        q.FunctionProtection[k].Accesses = -1;
    q.QuestionnaireTimeBands.reset(0, 0, 0, 0);
    q.ScoringOptions.ScaleFloorOn.reset(0, 0);
    q.ScoringOptions.ScaleFloor.reset(0, 0);

    QuestionnaireOptions &o = q.QuestionnaireOptions;
    o.MaxErrors = -1;
    o.MaxHints = -1;
    o.QuestionsToPresent = -1;
    o.ShowNavigationButtons = -1;
    o.OptionsAllowed = -1;
    o.PrintAllowed = -1;
    o.InterruptAllowed = -1;

    // The count is stored in 16 bits, so questions must not exceed 32767.
    q.QuestionCount = qint16(questions);
    // Element 0 is left as it is: questions count from 1 but textBlocks from 0, so question 1 goes
    // with textBlocks[0].
    q.Questions.reset(0, questions);
    for (int i = 1; i <= questions; ++i) {
        QuestionRecord &r = q.Questions[i];
        r.QuestionType = QuestionType::MultipleChoice;
        r.AnswerCount = 3;
        // One character per answer, the second one marked: question 4 asks for 4 + 1 and offers 4,
        // 5 and 6.
        r.AnswerKey = QStringLiteral("010");
        r.Caption = QStringLiteral("Domanda %1").arg(i);
        r.MinAnswers = 1;
        r.MaxAnswers = 1;
        r.ResultPoints.reset(0, 2, 0, 0);
        r.ResultPoints(0, 0) = 1;
        r.AnswerPoints.reset(0, 2, 0, 0);
        r.Objects.reset(0, 0);
        r.Hints.reset(0, 0);
        r.TimeBands.reset(0, 1, 0, 0);
        r.ReservedArray48.reset(0, -1);
        r.ReservedArray49.reset(0, -1);
        b.textBlocks.append(QuestionnaireBuilder::questionBlock(
            QStringLiteral("Quanto fa %1 + 1?").arg(i),
            {QString::number(i), QString::number(i + 1), QString::number(i + 2)}));
    }
    return b;
}

bool writeQuestionnaireFile(const QString &path, const QuestionnaireBuilder &questionnaire,
                            QrlBuilder archive)
{
    return archive.dataFile(questionnaire.build()).write(path);
}
