#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// The desktop's openers: a web address or a mail in the user's default programs, a document in
// its default application, a program with an argument list (never through a shell). Tests
// install a recording form.
class DesktopOpener
{
public:
    virtual ~DesktopOpener();

    // False when the desktop could not open the address.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts program detached with these arguments; false when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
};

// The installed opener; until another is installed, the desktop's own (xdg-open or gio open,
// QProcess).
DesktopOpener &desktopOpener();
// Installs an opener (null: the desktop's own again); answers the previous one.
std::unique_ptr<DesktopOpener> setDesktopOpener(std::unique_ptr<DesktopOpener> opener);
