#pragma once

#include <QString>
#include <QUrl>

// The help: an HTML page in the Reserved folder, opened in the desktop's browser.
QString HelpFilePath();

// Opens the help contents; a missing page is reported with the warning icon.
void ShowHelpContents();

// The URL of a help topic: the help page at the topic's own section ("#topic-<id>").
QUrl HelpTopicUrl(int topicId);
// Opens the help page at a topic's section; a missing page is reported as for the contents.
void ShowHelpTopic(int topicId);
