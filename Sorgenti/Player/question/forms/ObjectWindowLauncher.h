#pragma once

#include "question/ObjectLaunching.h"

#include "engine/services/ObjectWindows.h"

#include <memory>
#include <vector>

class ObjectWindowFrame;

// The program's object windows as the engine, the question window and the hints open them: a new
// window of the object's class, configured in the order its class needs, shown modal or not with
// the main window as its owner (a hint's without owner).
class ObjectWindowLauncher final : public ObjectWindows, public ObjectWindowFactory
{
public:
    ObjectWindowLauncher();
    ~ObjectWindowLauncher() override;

    void ShowObjectWindow(const MediaObject &object, int questionIndex, int item, int buttonIndex,
                          bool modal, bool unloadAtEnd) override;
    ObjectWindowTarget &create(ObjectWindowClass windowClass) override;

    // A new, loaded and hidden window of the class.
    static ObjectWindowFrame *createWindow(ObjectWindowClass windowClass);

private:
    std::vector<std::unique_ptr<ObjectWindowTarget>> m_targets;
};

// The launcher the program installs in its engine services and its hints use.
ObjectWindowLauncher &AppObjectWindowLauncher();

// Shows a window modally, with or without the main window as its owner, and returns once it is
// unloaded; non-modal, it returns at once.
void ShowObjectWindowFrame(ObjectWindowFrame *window, bool modal, bool owned);
