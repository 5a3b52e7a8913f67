/*
 * Decides what happens around showing a question and leaves the window work to hooks and services
 * passed in by the caller. ShowQuestionObjects is the main path: it takes the prompt's wording and
 * buttons from the two prompt functions, walks the index lists built from the question's objects,
 * and can stop halfway when the question is no longer shown. The type instructions keep their
 * memory in the run state, while the time-out test and the captions depend on their arguments
 * alone.
 */
#include "QuestionShowing.h"

#include "core/AppFolders.h"
#include "engine/services/EngineDialogs.h"
#include "engine/services/ObjectWindows.h"
#include "engine/services/TextBlocks.h"

#include <QDir>

bool QuestionTimeRunOut(const QuestionRecord &question, const QuestionState &state)
{
    // With Limit 30, counting up runs out at 30 but not at 29, and counting down at 0 but not at
    // 1. Without the test on Limit, an untimed question with a count of 0 would pass as run out.
    const TimerSettings &timer = question.Timer;
    if (timer.Limit <= 0)
        return false;
    return timer.CountDown != 0 ? state.TimeCount <= 0 : state.TimeCount >= timer.Limit;
}

QString TimeRunOutCaption()
{
    return QStringLiteral("Il tempo a disposizione per questa domanda è scaduto");
}

QString MissingTextFileMessage(const QString &textFile)
{
    return QStringLiteral("Impossibile trovare il file di riferimento ") + textFile
        + QStringLiteral(".\nIl questionario potrebbe essere corrotto: impossibile caricare la "
                         "domanda specificata.");
}

QString ObjectPromptText(const ObjectPromptSettings &prompt)
{
    if (ObjectPromptTakesOkCancel(prompt))
        return prompt.PromptText;
    return QStringLiteral("Vuoi visualizzare l'oggetto associato a questa domanda?");
}

bool ObjectPromptTakesOkCancel(const ObjectPromptSettings &prompt)
{
    return !prompt.PromptText.isEmpty();
}

QList<int> AutomaticObjects(const QuestionRecord &question)
{
    QList<int> indexes;
    // Both bounds are included, and the indexes collected are the array's own, so callers can use
    // them on Objects directly.
    for (int i = question.Objects.lower(); i <= question.Objects.upper(); ++i) {
        const MediaObject &object = question.Objects[i];
        if (!object.FileName.isEmpty() && object.Placement == 5)
            indexes.append(i);
    }
    return indexes;
}

QList<int> AreaSounds(const QuestionRecord &question)
{
    QList<int> indexes;
    for (int i = question.Objects.lower(); i <= question.Objects.upper(); ++i) {
        const MediaObject &object = question.Objects[i];
        if (!object.FileName.isEmpty() && object.Placement == 6 && object.ObjectKind == 1)
            indexes.append(i);
    }
    return indexes;
}

bool ShowQuestionObjects(const QuestionRecord &question, int questionIndex, ObjectWindows *windows,
                         const QuestionObjectHooks &hooks)
{
    const ObjectPromptSettings &prompt = question.ObjectPrompt;
    const bool suppressed = prompt.SuppressObjects != 0;
    if (!suppressed && windows) {
        // Modes other than 1 and 2 open nothing, and neither does mode 2 without an `ask` hook.
        bool open = prompt.PromptMode == 1;
        if (prompt.PromptMode == 2)
            open = hooks.ask
                && hooks.ask(ObjectPromptText(prompt), ObjectPromptTakesOkCancel(prompt));
        if (open) {
            for (int i : AutomaticObjects(question))
                windows->ShowObjectWindow(question.Objects[i], questionIndex, i, -1, true, false);
        }
    }
    // Asked before the header is touched, even if no object opened; without the hook the question
    // counts as still shown.
    if (hooks.stillShown && !hooks.stillShown())
        return false;
    if (hooks.layoutHeader)
        hooks.layoutHeader();
    if (!suppressed && hooks.playSound) {
        for (int i : AreaSounds(question))
            hooks.playSound(question.Objects[i].FileName);
    }
    return true;
}

void ShowTypeInstructions(const Questionnaire &questionnaire, RunState &run,
                          const EngineServices &services, int position)
{
    const int q = run.questionAt(position);
    if (!questionnaire.Questions.contains(q))
        return;
    const int type = int(questionnaire.Questions[q].QuestionType);
    if (type < 1 || type > int(run.TypeInstructionShown.size()))
        return;
    // Types count from 1 and the array from 0, so type 1 uses slot 0. The reference makes the mark
    // below land in the run state itself.
    bool &shown = run.TypeInstructionShown[std::size_t(type - 1)];
    if (shown)
        return;
    shown = true;
    const QString &text = questionnaire.QuestionnaireTexts.TypeInstructions[std::size_t(type - 1)];
    if (services.texts && services.dialogs && services.texts->hasVisibleText(text))
        services.dialogs->showMessageWindow(text);
}

void DeleteAnswerScratchFiles()
{
    QDir temp(TempFolder());
    const QStringList masks {QStringLiteral("*.ans"), QStringLiteral("*.cmt")};
    // The names are listed in full before the first removal; a file that cannot be removed is
    // passed over.
    for (const QString &name : temp.entryList(masks, QDir::Files | QDir::Hidden))
        temp.remove(name);
}
