#pragma once

class EngineDialogs;
class ObjectWindows;
class QuestionWindow;
class TextBlocks;
class TestTimers;
class StatusTools;
class QuestionDisplay;
class QuestionHeaderView;
class InformationWindow;
class ResultWindows;
class ReportWriters;
class ReportMail;
class ReportErrorDialog;
class RunControl;
class EngineClock;
class StatusBar;

// The windows the engine talks to while a test runs. The question window installs itself while
// it shows a question; the shell installs the dialogs and readers. An operation whose window is
// missing does without it (nothing is shown, nothing is read).
struct EngineServices
{
    QuestionWindow *window = nullptr;
    EngineDialogs *dialogs = nullptr;
    TextBlocks *texts = nullptr;
    ObjectWindows *objects = nullptr;

    // The clocks, the status band's tools, the question window's frame and header and the
    // information window while a test runs; the result windows, report writers, mail and the
    // report-file problems dialog at its begin and end.
    TestTimers *timers = nullptr;
    StatusTools *statusTools = nullptr;
    QuestionDisplay *display = nullptr;
    QuestionHeaderView *header = nullptr;
    InformationWindow *information = nullptr;
    ResultWindows *results = nullptr;
    ReportWriters *writers = nullptr;
    ReportMail *mail = nullptr;
    ReportErrorDialog *reportErrors = nullptr;

    // The run's control (steps, pending expiry, the end), the clocks and the status band. A test
    // gives fresh ones; where none is given the program's own serve.
    RunControl *control = nullptr;
    EngineClock *clock = nullptr;
    StatusBar *statusBar = nullptr;

    RunControl &runControl() const;
    EngineClock &engineClock() const;
    StatusBar &appStatusBar() const;
};

// The program's windows.
EngineServices &AppEngineServices();
