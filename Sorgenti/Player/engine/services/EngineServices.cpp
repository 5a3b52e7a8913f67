/*
 * Holds the out-of-line destructors of the service interfaces, the question display's default
 * behaviour and the lookup of the engine's shared services. The three accessors prefer an object
 * set in the structure and otherwise fall back on the program-wide one, so callers get a reference
 * without testing for null.
 */
#include "engine/services/EngineServices.h"

#include "core/StatusBar.h"
#include "engine/EngineClock.h"
#include "engine/RunControl.h"
#include "engine/services/EngineDialogs.h"
#include "engine/services/InformationWindow.h"
#include "engine/services/ObjectWindows.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/QuestionHeaderView.h"
#include "engine/services/QuestionWindow.h"
#include "engine/services/ReportErrorDialog.h"
#include "engine/services/ReportMail.h"
#include "engine/services/ReportWriters.h"
#include "engine/services/ResultWindows.h"
#include "engine/services/StatusTools.h"
#include "engine/services/TestTimers.h"
#include "engine/services/TextBlocks.h"

// The interfaces' destructors, defined once so each interface has one home for its vtable.
EngineDialogs::~EngineDialogs() = default;
InformationWindow::~InformationWindow() = default;
ObjectWindows::~ObjectWindows() = default;
QuestionDisplay::~QuestionDisplay() = default;

// A display without a cover of its own (the engine's tests, a window still loading) has nothing
// to lay over, label or focus.
void QuestionDisplay::setCoverVisible(bool)
{ }

bool QuestionDisplay::coverLabelVisible() const
{
    return false;
}

void QuestionDisplay::setCoverLabelVisible(bool)
{ }

void QuestionDisplay::setMenusEnabled(bool)
{ }

void QuestionDisplay::focusAnswerBox()
{ }

// The call is virtual, so a display that overrides only focusAnswerBox() gets its own focus rule
// after a pause as well.
void QuestionDisplay::focusAfterPause()
{
    focusAnswerBox();
}
QuestionHeaderView::~QuestionHeaderView() = default;
QuestionWindow::~QuestionWindow() = default;
ReportErrorDialog::~ReportErrorDialog() = default;
ReportMail::~ReportMail() = default;
ReportWriters::~ReportWriters() = default;
ResultWindows::~ResultWindows() = default;
StatusTools::~StatusTools() = default;
TestTimers::~TestTimers() = default;
TextBlocks::~TextBlocks() = default;

EngineServices &AppEngineServices()
{
    // Created on the first call and shared from then on. Its pointers start out null, and what is
    // installed through the reference is seen by every later caller.
    static EngineServices services;
    return services;
}

RunControl &EngineServices::runControl() const
{
    // The leading :: is needed here and in engineClock(): without it the name would find the
    // member itself and recurse without end.
    return control ? *control : ::runControl();
}

EngineClock &EngineServices::engineClock() const
{
    return clock ? *clock : ::engineClock();
}

StatusBar &EngineServices::appStatusBar() const
{
    return statusBar ? *statusBar : AppStatusBar();
}
