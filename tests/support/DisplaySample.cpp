/*
 * Takes the builder's sample questionnaire and its texts, then overwrites the settings that affect
 * display, first for all questions alike and then for questions 2, 4 and 6. The changes go through
 * a reference into the builder that is returned.
 */
#include "DisplaySample.h"

namespace {

// Pads with zeros on the left: 7 gives "0007". Longer numbers are not cut, so a value above 9999
// would shift whatever follows it in a packed string.
QString fourDigits(int value)
{
    return QString::number(value).rightJustified(4, u'0');
}

} // namespace

QuestionnaireBuilder displaySample(const QString &picture)
{
    QuestionnaireBuilder builder;
    builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
    Questionnaire &qn = builder.questionnaire;
    builder.textBlocks = QuestionnaireBuilder::sampleTextBlocks(qn);
    qn.QuestionnaireOptions.RandomOrder = 0;
    qn.QuestionnaireOptions.QuestionsToPresent = -1;
    qn.QuestionnaireOptions.InterruptAllowed = -1;
    // Questions are numbered from 1, so the last index is QuestionCount itself.
    for (int i = 1; i <= qn.QuestionCount; ++i) {
        QuestionRecord &q = qn.Questions[i];
        q.Objects.reset(0, 0); // the format keeps one element; a nameless one is no object
        q.ObjectPrompt = {};
        q.Timer.Limit = 0;
        q.SectionIndex = 0;
        q.TextHeight = 0;
        q.RowHeight = 500;
        q.ColumnsMinusOne = 0;
        q.AnswerBorders = -1;
        q.AnswerScrollBars = 0;
        q.CaptionsOnButtons = 0;
        q.HighlightSelected = 0;
        q.IconSpecs = {};
        q.InitialText.clear();
        q.ShuffleAnswers = -1; // shuffles the choice and true/false answers, never the lists
    }
    qn.Questions[2].AnswerLines = 3;
    qn.Questions[4].TypeData = QStringLiteral("Roma\tParigi");
    qn.Questions[4].TargetCount = 2;
    QuestionRecord &image = qn.Questions[6];
    // The texts carry their length in front: the picture "a.png" gives "0005a.png", then "0320",
    // "0200", "0000", "0004Mare" and "0003" before the closing digits. Renaming the area means
    // changing its 0004 as well.
    image.TypeData = fourDigits(int(picture.size())) + picture + fourDigits(320) + fourDigits(200)
        + fourDigits(0) + QStringLiteral("0004Mare") + fourDigits(3)
        + QStringLiteral("000000000010000000000010");
    image.MaxAnswers = 2;
    image.MarkerIcon = QStringLiteral("1");
    image.MarkerCursor.clear();
    return builder;
}
