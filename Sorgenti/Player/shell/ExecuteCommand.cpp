#include "ExecuteCommand.h"

#include "QuoriloFrm.h"

#include "core/CommandIds.h"
#include "core/HelpContents.h"
#include "core/forms/AboutFrm.h"

void ExecuteCommand(int CommandId, const QString &Param1, bool Param2)
{
    Q_UNUSED(Param1);
    Q_UNUSED(Param2);
    switch (CommandId) {
    case HelpContentsCommand:
        ShowHelpContents();
        break;
    case ExitCommand:
        if (QuoriloFrm *window = QuoriloFrm::instance())
            window->close();
        break;
    case AboutCommand:
        ShowAbout(QuoriloFrm::instance());
        break;
    default:
        break;
    }
}
