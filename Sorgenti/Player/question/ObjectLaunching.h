#pragma once

#include "question/ObjectWindowLayout.h"

#include <QString>

#include <optional>

struct EngineServices;
struct HintRecord;
struct MediaObject;
struct Questionnaire;
struct RunState;

// One object window as its creator configures it: the members are written in the order the
// receiving class needs, then the window is shown (or, for a sound played unseen, never shown).
class ObjectWindowTarget
{
public:
    virtual ~ObjectWindowTarget();
    virtual void setCaption(const QString &caption) = 0;
    virtual void setProperties(const QString &properties) = 0;
    virtual void setAudioCd(bool audioCd) = 0; // sound windows only
    virtual void setFileName(const QString &fileName) = 0;
    virtual void setButtonIndex(int index) = 0;
    virtual void setUnloadAtEnd(bool unloadAtEnd) = 0; // sound windows only
    // Modal: returns once the window is unloaded. Owned: the main window is its owner.
    virtual void show(bool modal, bool owned) = 0;
};

// Makes a new, loaded and hidden window of a class.
class ObjectWindowFactory
{
public:
    virtual ~ObjectWindowFactory();
    virtual ObjectWindowTarget &create(ObjectWindowClass windowClass) = 0;
};

// The window class of an object kind: 0 picture, 1 and 2 sound, 3 video, 4 document, 5 OLE.
std::optional<ObjectWindowClass> ObjectWindowClassOfKind(int kind);

// The address a link object of the question or the evaluation opens: the stored name without
// what comes up to its first ":" and the one character after it. A name that is a web or mail
// address already ("http:", "https:", "mailto:") is used whole, and one without ":" as it
// stands, since cutting either would open a different address.
QString LaunchLinkAddress(const QString &fileName);

// Opens an attached object of a question or an evaluation range: kinds 0 to 5 in a new window
// owned by the main window, modal or not, bound to object button buttonIndex (negative: none);
// a sound with unloadAtEnd stops the short sound, plays unseen and unloads itself at its end.
// Kind 6 a link, 7 a program with arguments, 8 a document; any other kind nothing.
void OpenAttachedObject(const MediaObject &object, int buttonIndex, bool modal, bool unloadAtEnd,
                        ObjectWindowFactory &windows);

// The hint chooser: the titles of the question's hints in order, and the one chosen.
struct HintChoice
{
    bool cancelled = false;
    int selected = -1; // 0-based line
};

// Shows hint `hint` (from 1) of the question at run position `position`: its warning (Cancel in a
// confirming warning ends here, nothing charged), its costs on every scale and on the question's
// score, the hint command disabled when the question has a single hint, then its content with
// the hint's title as caption, modal and without owner (a message kind in an information box).
// It holds the engine while it runs: a clock that runs out meanwhile acts once it is done.
void ShowHint(const Questionnaire &questionnaire, RunState &run, const EngineServices &services,
              int position, int hint, ObjectWindowFactory &windows);

// The costs of a hint added to the scale scores (one element per scale, missing elements 0) and
// element 0 to the question's score.
void ChargeHintCost(const HintRecord &hint, int scaleLower, int scaleUpper, RunState &run,
                    int questionIndex);
