#pragma once

#include "core/QuestionRecord.h"

// The object windows of subsystem 3 as the engine opens them.
class ObjectWindows
{
public:
    virtual ~ObjectWindows();

    // Opens an attached object: `item` is its index in the question's Objects (or the range of
    // an evaluation scale), `buttonIndex` -1 for no object button. An object with a window holds
    // the caller until it is closed when `modal`; sounds and handed-over files return at once.
    virtual void ShowObjectWindow(const MediaObject &object, int questionIndex, int item,
                                  int buttonIndex, bool modal, bool unloadAtEnd)
        = 0;
};
