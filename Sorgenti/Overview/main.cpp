/*
 * Prepares the runtime folder before QApplication exists, then sets the style and names before
 * OverviewMain builds the window; its result becomes the exit code.
 */
#include "OverviewMain.h"

#include "Platform/RuntimeFolder.h"
#include "Platform/forms/ProgramStyle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("qooverview"));
    QApplication::setDesktopFileName(QStringLiteral("quorilo-overview"));
    return OverviewMain(app);
}
