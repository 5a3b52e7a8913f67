/*
 * Brings a run to its close: it stops the clocks, fixes the run's length, completes the scores,
 * shows the evaluation, then writes, mails and prints the reports and closes the question window.
 * EndQuestionnaire drives the helpers, which share the run state, so each step relies on what the
 * earlier ones left there. The timer, window, writer and mail services may be null, and the steps
 * that need them are then skipped or, for mail, reported as unavailable.
 */
#include "EndOfTest.h"

#include "core/StatusBar.h"
#include "engine/AnswerChecking.h"
#include "engine/EngineClock.h"
#include "engine/Evaluation.h"
#include "engine/QuestionMessages.h"
#include "engine/ReportFiles.h"
#include "engine/RunControl.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/ReportMail.h"
#include "engine/services/ReportWriters.h"
#include "engine/services/ResultWindows.h"
#include "engine/services/TestTimers.h"

#include "Platform/Cp1252.h"
#include "Platform/MessageService.h"

// With a limit of 600 seconds, a run from 10:00:00 measured at 603 seconds ends at 10:10:00. A
// limit of 0 or less, or an invalid start, leaves the end as it was.
QDateTime CapRunEnd(const QDateTime &runStart, const QDateTime &runEnd, qint32 limitSeconds)
{
    // Measured as the reports show the run, so that they never show more than the limit.
    if (limitSeconds > 0 && runStart.isValid() && RunLengthSeconds(runStart, runEnd) > limitSeconds)
        return runStart.addSecs(limitSeconds);
    return runEnd;
}

qint32 QuestionnaireLimitSeconds(const Questionnaire &questionnaire)
{
    const TimerSettings &timer = questionnaire.QuestionnaireTimer;
    // Follows the same minute rule as makeClockSpec for the questionnaire clock, so the cap and
    // the clock agree: 30 with unit 0 gives 1800.
    return qint32(timer.Limit) * (timer.UnitIsSeconds == 0 ? 60 : 1);
}

// A path set for the output wins; otherwise the report goes beside the questionnaire under the
// same name. The last four characters are taken as dot and extension, so "prova.abc" leaves
// "prova", and qMin keeps a shorter path from being cut beyond its length.
QString EndReportPath(const Questionnaire &questionnaire, const ReportOutput &output, int kind)
{
    const QString path = ReportOutputPath(output);
    if (!path.trimmed().isEmpty())
        return path;
    return questionnaire.QuestionnairePath.chopped(
               qMin<qsizetype>(4, questionnaire.QuestionnairePath.size()))
        + QLatin1Char('.') + ReportDefaultExtension(kind);
}

namespace {

void fixEndTime(const Questionnaire &questionnaire, RunState &run, const EngineServices &services)
{
    // The run's length comes from the monotonic clock, so a change of the system time during
    // the test neither lengthens nor shortens it.
    if (run.RunStart.isValid()) {
        // Held at 0 so that the end can never come before the start.
        const qint64 elapsed = qMax<qint64>(0,
                                            services.engineClock().elapsedMilliseconds()
                                                - services.runControl().runStartMilliseconds);
        run.RunEnd = run.RunStart.addMSecs(elapsed);
    } else {
        // Without a valid start no length can be measured, so the current time is stored and
        // CapRunEnd leaves it alone.
        run.RunEnd = services.engineClock().now();
    }
    run.RunEnd = CapRunEnd(run.RunStart, run.RunEnd, QuestionnaireLimitSeconds(questionnaire));
}

// Checks in one pass the answers that were not judged during the test, silently, so that no
// message interrupts the progress bar.
void checkDeferredAnswers(const Questionnaire &questionnaire, RunState &run,
                          const EngineServices &services)
{
    services.appStatusBar().Reset();
    services.appStatusBar().Message(QStringLiteral("Verifica in corso..."));
    for (int p = 1; p <= run.RunQuestionCount; ++p) {
        const QuestionState *state = run.stateAt(p);
        // Questions the respondent never saw are not checked, but they still move the bar on.
        if (state && state->Shown)
            CheckAnswer(questionnaire, run, services, p, /*expired=*/false, /*silent=*/true);
        // Question 2 of 8 shows 25. The division is reached only when there is at least one
        // question.
        services.appStatusBar().FillPercent(p * 100 / run.RunQuestionCount);
    }
    services.appStatusBar().Reset();
    if (services.results)
        services.results->showFinalCheck();
}

void applyScoreFloors(const Questionnaire &questionnaire, RunState &run)
{
    const BoundedArray<NameValuePair> &scales = questionnaire.ScoreScales;
    // upper() is the last valid index, hence <=. The second test keeps the index within the run's
    // own score list if that is shorter.
    for (int s = 0; s <= scales.upper() && s < run.ScaleScores.size(); ++s) {
        // A floor only raises: with a floor of 0, a score of -3 becomes 0 and a score of 5 stays.
        if (questionnaire.ScaleFloorOn().value(s) != 0
            && run.ScaleScores[s] < questionnaire.ScaleFloor().value(s))
            run.ScaleScores[s] = questionnaire.ScaleFloor().value(s);
    }
}

// Both the questionnaire and the output list must agree: a kind that is enabled can still be held
// back by DoNotCreate.
bool kindWritten(const Questionnaire &questionnaire, const ReportOutputList &outputs, int kind)
{
    return questionnaire.ReportSettings.ReportKindEnabled[std::size_t(kind)] != 0
        && !outputs.Outputs.value(FindReportOutput(outputs, kind)).DoNotCreate;
}

// Returns the path the writer reports, which may differ from the one asked for; it is empty when
// there are no writers.
QString writeReport(const EngineServices &services, const ReportKindSettings &settings, int kind,
                    const QString &path)
{
    if (!services.writers)
        return {};
    // Without unique names several runs may write to the same file, so the text writers are asked
    // to lock it.
    const bool shared = settings.UniqueFileName == 0;
    switch (ReportKind(kind)) {
    case ReportKind::Archive:
        return services.writers->SaveReportArchive(path);
    case ReportKind::Text:
        return services.writers->WriteTextReport(path, /*withDetails=*/true, /*lockFile=*/shared);
    case ReportKind::DelimitedText:
        // The separator is stored as a character code and read as Windows-1252, so 59 gives ";"
        // and 9 gives a tab.
        return services.writers->WriteDelimitedReport(
            path, /*withDetails=*/true, /*lockFile=*/shared,
            fromCp1252(QByteArray(1, char(settings.Separator))));
    case ReportKind::Html:
        break;
    }
    return services.writers->UpdateSharedHtmlReport(path);
}

void mailReport(const EngineServices &services, const ReportKindSettings &settings,
                const QString &path)
{
    // A missing mail service is treated as an unavailable one, so the respondent gets the same
    // message. Other results pass without a word.
    const ReportMail::Result result = services.mail
        ? services.mail->SendMapiMail(settings.Mail[0], settings.Mail[1], settings.Mail[2], path)
        : ReportMail::Result::Unavailable;
    if (result == ReportMail::Result::Unavailable)
        MsgBox(QStringLiteral(
            "Si è verificato un errore durante l'invio di un messaggio di posta. "
            "Probabilmente le funzionalità di posta elettronica non sono presenti."));
}

void writeReports(const Questionnaire &questionnaire, ReportOutputList &outputs,
                  const EngineServices &services)
{
    const ReportSettings &settings = questionnaire.ReportSettings;
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        if (!kindWritten(questionnaire, outputs, kind))
            continue;
        const ReportKindSettings &kindSettings = settings.KindSettings[std::size_t(kind)];
        QString path = EndReportPath(questionnaire,
                                     outputs.Outputs.value(FindReportOutput(outputs, kind)), kind);
        // The HTML report is one file every respondent adds a row to.
        ReservedFileName reservation;
        // Changes path in place to a free name and holds it through the reservation until the
        // writer is done.
        if (ReportKind(kind) != ReportKind::Html && kindSettings.UniqueFileName != 0)
            MakeUniqueFileName(path, &reservation);
        // The writer's answer replaces the path, so the mail below attaches the file really
        // written.
        path = writeReport(services, kindSettings, kind, path);
        // A writer that gave up (or wrote elsewhere) leaves no empty file under the name.
        ReleaseUnusedReservation(reservation);
        // A writer that gave up has said so and answers no name: the mail still goes out,
        // without an attachment.
        if (kindSettings.SendByMail != 0)
            mailReport(services, kindSettings, path);
    }
}

void printAtEnd(const Questionnaire &questionnaire, const EngineServices &services)
{
    const ReportSettings &settings = questionnaire.ReportSettings;
    // Any other PrintAtEnd value prints nothing.
    if (!services.writers
        || (settings.PrintAtEnd != PrintGeneralAtEnd && settings.PrintAtEnd != PrintDetailsAtEnd))
        return;
    int copies = settings.PrintCopies;
    // The general print takes all answers without details; the detailed one follows the
    // questionnaire's own filter and orientation.
    if (settings.PrintAtEnd == PrintGeneralAtEnd) {
        int filter = AllAnswers;
        services.writers->PrintGeneralReport(ReportWriters::PrintToPrinter, /*withDetails=*/false,
                                             /*showDialog=*/false, copies, filter,
                                             /*pageSetting=*/true, QString());
    } else {
        int filter = settings.PrintFilter;
        services.writers->PrintGeneralReport(ReportWriters::PrintToPrinter, /*withDetails=*/true,
                                             /*showDialog=*/false, copies, filter,
                                             /*pageSetting=*/settings.PrintOrientation != 0,
                                             QString());
    }
}

} // namespace

void EndQuestionnaire(const Questionnaire &questionnaire, RunState &run, ReportOutputList &outputs,
                      const EngineServices &services)
{
    // Has to stay first: if the ending ran twice, time scores would be added again and reports
    // written again.
    if (!services.runControl().beginEnd())
        return;
    EngineStep step(services.runControl());
    // Both clocks stop first: the finish command and the closing of the question window end the
    // test without leaving the question, whose clock would otherwise run on under the windows
    // opened here.
    if (services.timers) {
        services.timers->setTimerEnabled(TestTimers::QuestionnaireClock, false);
        services.timers->setTimerEnabled(TestTimers::QuestionClock, false);
    }
    // Fixed before the deferred check and the windows below, so the time they take is not counted
    // in the run.
    fixEndTime(questionnaire, run, services);

    if (questionnaire.QuestionnaireOptions.CheckingMode == CheckAtTheEnd)
        checkDeferredAnswers(questionnaire, run, services);

    // Each question's time score comes first, then position -1 adds that of the questionnaire as a
    // whole.
    for (int p = 1; p <= run.RunQuestionCount; ++p)
        AddTimeScore(questionnaire, run, p);
    AddTimeScore(questionnaire, run, -1);
    // Floors come after every addition, since a later negative score could take a scale below its
    // floor again, and before the evaluation and reports that show the scores.
    applyScoreFloors(questionnaire, run);
    ShowEvaluation(questionnaire, run, services);

    if (services.results)
        services.results->loadReportWindow();
    const ReportSettings &settings = questionnaire.ReportSettings;
    bool reportWork = settings.PrintAtEnd > 0;
    // Stops at the first kind to be written; the wait window is shown only if something will be
    // printed or written.
    for (int kind = 0; kind < ReportKindCount && !reportWork; ++kind)
        reportWork = kindWritten(questionnaire, outputs, kind);
    if (reportWork && services.results)
        services.results->showReportWait();

    writeReports(questionnaire, outputs, services);
    printAtEnd(questionnaire, services);

    // Uses the same condition as the opening, so the wait window is closed exactly when it was
    // shown.
    if (reportWork && services.results)
        services.results->unloadReportWait();
    // The report window was loaded before the reports were written, so it must be either shown or
    // unloaded here.
    if (services.results) {
        if (settings.ReportWindowMode > 0)
            services.results->showReportWindow();
        else
            services.results->unloadReportWindow();
    }
    // The final message, with -1 again for the whole questionnaire, comes before the question
    // window is closed.
    ShowQuestionnaireMessage(questionnaire, run, services, -1, FinalMessage);
    if (services.display)
        services.display->unloadQuestionWindow();
}
