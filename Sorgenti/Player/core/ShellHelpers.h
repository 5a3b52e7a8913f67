#pragma once

#include <QString>
#include <QStringList>

// Thin helpers over the desktop and the system: user and machine names, opening links,
// documents and programs named by a questionnaire, and wave sounds. Failures are told to the
// user in a box, never to the caller.

// The logged-on user's name; empty when the system gives none.
QString GetLogonUserName();
// The computer's name; empty when the system gives none.
QString GetMachineName();

// Opens the file of a launch object. withParameters (a program or document with arguments):
// parameters holds the arguments, the show state and an unused field, separated by Tabs;
// without: parameters holds only the show state. The show state is read but a window's state is
// left to the desktop here.
// A program (an executable file) is started only after the user confirms a box that names it and
// its arguments, with an argument list and never through a shell. A document opens in the
// desktop's default application; an executable, a script or a desktop entry is never opened as
// a document. A refusal or failure shows the failed-open message.
void ShellOpenDocument(bool withParameters, const QString &file, const QString &parameters);

// Opens a web address (http, https) in the browser or a new mail (mailto). A target with "@" and
// no scheme gets "mailto:" in front, in the caller's string too. Any other scheme (file:, a
// program's own) is refused with the failed-browser message.
void OpenLink(QString &target);

// Plays a wave file without waiting. An empty file stops the sound that is playing; interrupt
// replaces a sound that is playing, otherwise a new sound is not played while one plays.
void PlayWaveSound(const QString &file, bool interrupt);

// Result numbers of a failed open, shown in its message.
namespace ShellResult {
enum : int {
    FileNotFound = 2,
    AccessDenied = 5, // refused: not something the player opens
    NoAssociation = 31, // the desktop has no program for it
};
}

// The arguments of a launch object's argument text, split as a command line is (blanks
// separate, double quotes group) but never given to a shell.
QStringList SplitLaunchArguments(const QString &arguments);
