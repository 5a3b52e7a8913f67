#pragma once

#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include <QList>
#include <QString>

#include <functional>

// The steps of showing a question that decide without the window: the time-out, the messages of
// a missing text file and of a run-out clock, the automatic objects and the sounds of the
// question area, and the type instructions.

// Whether the question's own clock has run out: only a limit above 0 runs out, counting up at
// the limit, counting down at 0.
bool QuestionTimeRunOut(const QuestionRecord &question, const QuestionState &state);

// The cover's caption over a question whose time has run out.
QString TimeRunOutCaption();

// The critical box's text when a question's text file is missing.
QString MissingTextFileMessage(const QString &textFile);

// The text of the objects' prompt, and whether it takes OK/Cancel (the author's own prompt) or
// Yes/No (the built-in question).
QString ObjectPromptText(const ObjectPromptSettings &prompt);
bool ObjectPromptTakesOkCancel(const ObjectPromptSettings &prompt);

// Objects (indexes in Objects) that open with the question: a file name and placement 5.
QList<int> AutomaticObjects(const QuestionRecord &question);

// Sounds of the question area (indexes in Objects): a sound file placed in the area.
QList<int> AreaSounds(const QuestionRecord &question);

// The attached objects of a shown question, in this order: the automatic objects (by the
// prompt mode: 1 opens them, 2 asks first through `ask`, which answers whether to open), each
// modal; then the object strip through `layoutHeader`; then the sounds of the question area
// through `playSound`, each replacing the one before. With objects suppressed no object opens
// and no sound plays; the strip is laid out all the same, since the header layout follows the
// question's own settings (it hides the strip of the question before).
//
// A modal object window may end the test or move it on: `stillShown` is asked after the
// objects, and when it answers false nothing more happens and the answer is false.
struct QuestionObjectHooks
{
    std::function<bool(const QString &text, bool okCancel)> ask;
    std::function<bool()> stillShown;
    std::function<void()> layoutHeader;
    std::function<void(const QString &file)> playSound;
};
bool ShowQuestionObjects(const QuestionRecord &question, int questionIndex, ObjectWindows *windows,
                         const QuestionObjectHooks &hooks);

// The instructions of the question type at a run position, once per run and type: shown in the
// message window when they have visible text, marked shown in any case.
void ShowTypeInstructions(const Questionnaire &questionnaire, RunState &run,
                          const EngineServices &services, int position);

// Removes the scratch answer and comment files ("*.ans", "*.cmt") of the working folder,
// silently.
void DeleteAnswerScratchFiles();
