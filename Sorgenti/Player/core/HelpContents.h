#pragma once

#include <QString>

// The help: an HTML page in the Reserved folder, opened in the desktop's browser.
QString HelpFilePath();

// Opens the help contents; a missing page is reported with the warning icon.
void ShowHelpContents();
