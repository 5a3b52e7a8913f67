#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include <QList>

// The judgement of one cloze gap.
enum class GapResult { Empty, Right, Wrong };

// Judges each gap of a cloze answer: gap c is the c-th tab-separated piece (empty when the
// answer does not reach it); its alternatives are answer block c of the question. `texts` may be
// null: no alternatives are then known.
QList<GapResult> JudgeClozeGaps(const QuestionRecord &question, int questionIndex,
                                const QString &answer, TextBlocks *texts);

// The automatic judgement of the stored answer of the question at a run position. An answer
// that is exactly its type's timed-out marker is Wrong, whatever markers an image question has.
ResultClass JudgeAnswer(const Questionnaire &questionnaire, const RunState &run, TextBlocks *texts,
                        int position);

// What the question at a run position earns on every scale (indexed like ScaleScores) for the
// result class: its result points plus the points of the items its answer gets right. A
// timed-out answer earns no item points. Missing cells of the point tables count as 0.
QList<float> QuestionPoints(const Questionnaire &questionnaire, const RunState &run,
                            TextBlocks *texts, int position, ResultClass resultClass);

// Adds the points of the question at a run position, for its QuestionState::ResultClass, to the
// scale scores; answers what the main scale gained.
float ScoreQuestion(const Questionnaire &questionnaire, RunState &run, TextBlocks *texts,
                    int position);

// Judges the answer of the question at a run position (automatically, or by the respondent in
// the manual check), records and counts the class and scores it. Judging a position again
// replaces its previous judgement: its class count and its points on every scale are taken back
// first. Unless silent, the result objects, the feedback and the question's message blocks
// follow. Questions never checked are left alone. Always answers True.
bool CheckAnswer(const Questionnaire &questionnaire, RunState &run, const EngineServices &services,
                 int position, bool expired, bool silent);
