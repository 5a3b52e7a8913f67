#pragma once

#include "core/Questionnaire.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include <QDateTime>

// The end of the run's time: never later than the start plus the limit (0: no limit).
QDateTime CapRunEnd(const QDateTime &runStart, const QDateTime &runEnd, qint32 limitSeconds);

// The questionnaire clock's limit in seconds (minutes unless its unit says seconds).
qint32 QuestionnaireLimitSeconds(const Questionnaire &questionnaire);

// The path a report kind of the list is written to at the end: its folder and file name, or,
// when both are empty, the questionnaire's own path with the kind's default extension.
QString EndReportPath(const Questionnaire &questionnaire, const ReportOutput &output, int kind);

// Ends the running test, once per run: both clocks stop first, then the end time is fixed,
// deferred answers are checked, time bands and floors applied, the evaluation shown, the report
// kinds written in order (each mailed when asked), the report printed, the report window shown
// or dropped, the closing message shown and the question window unloaded. A clock that runs out
// while its windows are open changes nothing; a second call in the same run does nothing.
void EndQuestionnaire(const Questionnaire &questionnaire, RunState &run, ReportOutputList &outputs,
                      const EngineServices &services);
