/*
 * Opens what is attached to a question, an evaluation range or a hint, either in a window of the
 * program or through the shell. ObjectWindowClassOfKind makes the split: kinds 0 to 5 get a window
 * from the caller's factory, and the others fall through to openByShell, which acts on 6, 7 and 8.
 * OpenAttachedObject does only this, while ShowHint first puts the hint's warning, charges its
 * cost and may disable the hint command. A window is configured before it is shown, because a
 * modal show returns only once the window is unloaded.
 */
#include "ObjectLaunching.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/MainWindowSurface.h"
#include "core/Questionnaire.h"
#include "core/ShellHelpers.h"
#include "engine/RunControl.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include <QAction>

ObjectWindowTarget::~ObjectWindowTarget() = default;
ObjectWindowFactory::~ObjectWindowFactory() = default;

std::optional<ObjectWindowClass> ObjectWindowClassOfKind(int kind)
{
    switch (kind) {
    case 0:
        return ObjectWindowClass::Picture;
    case 1:
    case 2:
        return ObjectWindowClass::Sound;
    case 3:
        return ObjectWindowClass::Video;
    case 4:
        return ObjectWindowClass::Document;
    case 5:
        return ObjectWindowClass::Ole;
    default:
        return std::nullopt;
    }
}

QString LaunchLinkAddress(const QString &fileName)
{
    static const QLatin1String whole[]
        = {QLatin1String("http:"), QLatin1String("https:"), QLatin1String("mailto:")};
    // The schemes are compared before the colon is looked for, since these addresses contain one
    // themselves and would lose their start.
    for (const QLatin1String &scheme : whole) {
        if (fileName.startsWith(scheme, Qt::CaseInsensitive))
            return fileName;
    }
    const qsizetype colon = fileName.indexOf(u':');
    if (colon < 0)
        return fileName;
    // For "Sito: pagina.htm" the colon is at 4, so the text from 6 on, "pagina.htm", is left; a
    // name ending at its colon gives an empty address.
    return fileName.mid(colon + 2);
}

namespace {

// wholeLink tells the two callers apart: a hint's link is opened exactly as stored, an attached
// object's link goes through LaunchLinkAddress first.
void openByShell(int kind, const QString &fileName, const QString &properties, bool wholeLink)
{
    switch (kind) {
    case 6: {
        QString address = wholeLink ? fileName : LaunchLinkAddress(fileName);
        OpenLink(address);
        break;
    }
    case 7:
        ShellOpenDocument(true, fileName, properties);
        break;
    case 8:
        ShellOpenDocument(false, fileName, properties);
        break;
    default:
        break;
    }
}

} // namespace

void OpenAttachedObject(const MediaObject &object, int buttonIndex, bool modal, bool unloadAtEnd,
                        ObjectWindowFactory &windows)
{
    const int kind = object.ObjectKind;
    const std::optional<ObjectWindowClass> windowClass = ObjectWindowClassOfKind(kind);
    if (!windowClass) {
        openByShell(kind, object.FileName, object.Properties, false);
        return;
    }
    const bool sound = *windowClass == ObjectWindowClass::Sound;
    // An empty name stops the short sound that may still be playing, so that it does not overlap
    // the one about to play unseen.
    if (sound && unloadAtEnd)
        PlayWaveSound(QString(), true);
    ObjectWindowTarget &window = windows.create(*windowClass);
    window.setCaption(object.Caption);
    // The picture, sound and video windows keep Properties for their file; the document and
    // embedded-object windows apply it to the file already loaded.
    const bool propertiesFirst
        = *windowClass != ObjectWindowClass::Document && *windowClass != ObjectWindowClass::Ole;
    if (propertiesFirst)
        window.setProperties(object.Properties);
    // Kinds 1 and 2 share the sound window, so this flag is what tells it that the name stands for
    // an audio CD track; it is set before the file name.
    if (sound)
        window.setAudioCd(kind == 2);
    window.setFileName(object.FileName);
    if (!propertiesFirst)
        window.setProperties(object.Properties);
    window.setButtonIndex(buttonIndex);
    // A sound that unloads itself is never shown, so modal has no effect on it; for the other
    // classes unloadAtEnd is ignored and the window is shown.
    if (sound && unloadAtEnd)
        window.setUnloadAtEnd(true);
    else
        window.show(modal, true);
}

void ChargeHintCost(const HintRecord &hint, int scaleLower, int scaleUpper, RunState &run,
                    int questionIndex)
{
    for (int s = scaleLower; s <= scaleUpper; ++s) {
        // A scale without an element in ScaleScores is skipped, and a scale the hint gives no cost
        // for adds 0.
        if (s >= 0 && s < run.ScaleScores.size())
            run.ScaleScores[s] += hint.Cost.value(s, 0.0f);
    }
    // Element 0 counts twice on purpose of the two totals: costs of -1 and -2 on scales 0 and 1
    // change those scales by -1 and -2, and the question's own score by -1.
    if (QuestionState *state = run.questionState(questionIndex))
        state->Score += hint.Cost.value(0, 0.0f);
}

void ShowHint(const Questionnaire &questionnaire, RunState &run, const EngineServices &services,
              int position, int hintNumber, ObjectWindowFactory &windows)
{
    const int q = run.questionAt(position);
    if (!questionnaire.Questions.contains(q))
        return;
    const QuestionRecord &question = questionnaire.Questions[q];
    if (!question.Hints.contains(hintNumber))
        return;
    // Taken after the checks, so a missing question or hint returns without holding the engine; it
    // lasts until the function returns, through the message boxes and the modal window.
    EngineStep step(services.runControl());
    const HintRecord &hint = question.Hints[hintNumber];

    if (!hint.WarningText.isEmpty()) {
        MessageAnswer answer;
        {
            // The scope ends with the box, and the busy pointer is set only after it, so that the
            // scope's end cannot undo it.
            NormalPointerScope normal;
            answer = hint.ConfirmWarning
                ? MsgBox(hint.WarningText, MessageButtons::OkCancel, MessageIcon::Question)
                : MsgBox(hint.WarningText);
        }
        setPointer(PointerShape::Busy);
        if (answer == MessageAnswer::Cancel)
            return;
    }

    // Charged once the warning is accepted and before the content opens, so a hint whose content
    // shows nothing is still paid for.
    ChargeHintCost(hint, questionnaire.ScoreScales.lower(), questionnaire.ScoreScales.upper(), run,
                   q);

    // The test is on the upper bound of the hints. Band, tool and menu item are each checked for
    // null, since any of them may be absent.
    if (question.Hints.upper() <= 1) {
        if (MainWindowSurface *main = MainWindow()) {
            if (CommandBand *band = main->ActiveBar21().band(QStringLiteral("barTest"))) {
                if (CommandTool *tool = band->tool(QStringLiteral("mnuHints")))
                    tool->setEnabled(false);
                main->ActiveBar21().RecalcLayout();
            }
            if (QAction *item = main->menuItem(QStringLiteral("QuestionFrm.mnuQ_Hint")))
                item->setEnabled(false);
        }
    }

    const MediaObject &object = hint.Object;
    const std::optional<ObjectWindowClass> windowClass = ObjectWindowClassOfKind(object.ObjectKind);
    if (windowClass) {
        ObjectWindowTarget &window = windows.create(*windowClass);
        window.setCaption(hint.Title);
        window.setProperties(object.Properties);
        if (*windowClass == ObjectWindowClass::Sound)
            window.setAudioCd(object.ObjectKind == 2);
        window.setFileName(object.FileName);
        // A hint belongs to no object button, hence the negative index.
        window.setButtonIndex(-1);
        window.show(true, false);
    } else if (object.ObjectKind == 9) {
        {
            NormalPointerScope normal;
            MsgBox(object.FileName);
        }
        setPointer(PointerShape::Busy);
    } else {
        openByShell(object.ObjectKind, object.FileName, object.Properties, true);
    }
}
