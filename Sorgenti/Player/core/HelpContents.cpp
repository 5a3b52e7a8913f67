/*
 * Opens a local HTML page through the desktop, either whole or at one section. Both show functions
 * check that the page is a regular file before handing its URL to the opener, and a failure of
 * either step ends in the same warning.
 */
#include "HelpContents.h"

#include "Platform/DesktopOpener.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/AppFolders.h"

#include <QFileInfo>
#include <QUrl>

QString HelpFilePath()
{
    return JoinPath(ReservedFolder(), QStringLiteral("qoplayer.html"));
}

void ShowHelpContents()
{
    const QString path = HelpFilePath();
    if (QFileInfo(path).isFile() && desktopOpener().openUrl(QUrl::fromLocalFile(path)))
        return;
    NormalPointerScope normal;
    MsgBox(QStringLiteral("Impossibile trovare o aprire la guida %1.").arg(path),
           MessageButtons::Ok, MessageIcon::Warning);
}

QUrl HelpTopicUrl(int topicId)
{
    QUrl url = QUrl::fromLocalFile(HelpFilePath());
    // Topic 12 gives a URL ending in "#topic-12".
    url.setFragment(QStringLiteral("topic-%1").arg(topicId));
    return url;
}

void ShowHelpTopic(int topicId)
{
    const QString path = HelpFilePath();
    if (QFileInfo(path).isFile() && desktopOpener().openUrl(HelpTopicUrl(topicId)))
        return;
    NormalPointerScope normal;
    MsgBox(QStringLiteral("Impossibile trovare o aprire la guida %1.").arg(path),
           MessageButtons::Ok, MessageIcon::Warning);
}
