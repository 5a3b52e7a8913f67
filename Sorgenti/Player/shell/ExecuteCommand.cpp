#include "ExecuteCommand.h"

#include "QuoriloFrm.h"

void ExecuteCommand(int CommandId, const QString &Param1, bool Param2)
{
    Q_UNUSED(Param1);
    Q_UNUSED(Param2);
    switch (CommandId) {
    case 6: // exit the program
        if (QuoriloFrm *window = QuoriloFrm::instance())
            window->close();
        break;
    default:
        break;
    }
}
