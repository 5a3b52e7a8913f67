#pragma once

class EngineDialogs;
class ObjectWindows;
class QuestionWindow;
class TextBlocks;

// The windows the engine talks to while a test runs. The question window installs itself while
// it shows a question; the shell installs the dialogs and readers. An operation whose window is
// missing does without it (nothing is shown, nothing is read).
struct EngineServices
{
    QuestionWindow *window = nullptr;
    EngineDialogs *dialogs = nullptr;
    TextBlocks *texts = nullptr;
    ObjectWindows *objects = nullptr;
};

// The program's windows.
EngineServices &AppEngineServices();
