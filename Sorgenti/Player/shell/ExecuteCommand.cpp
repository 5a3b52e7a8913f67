#include "ExecuteCommand.h"

#include "QuoriloFrm.h"

#include "core/HelpContents.h"
#include "core/forms/AboutFrm.h"

void ExecuteCommand(int CommandId, const QString &Param1, bool Param2)
{
    Q_UNUSED(Param1);
    Q_UNUSED(Param2);
    switch (CommandId) {
    case 5: // help contents
        ShowHelpContents();
        break;
    case 6: // exit the program
        if (QuoriloFrm *window = QuoriloFrm::instance())
            window->close();
        break;
    case 21: // about box
        ShowAbout(QuoriloFrm::instance());
        break;
    default:
        break;
    }
}
