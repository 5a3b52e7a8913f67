#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MainWindowSurface;
class QLockFile;

// Keeps other copies of the player from starting for the same user: a lock file in the user's
// runtime folder, held while the object lives. A lock left by a copy that died is taken over.
class SingleInstanceLock
{
public:
    // lockPath empty: "qoplayer.lock" in the runtime folder.
    explicit SingleInstanceLock(const QString &lockPath = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // False when another running copy holds the lock.
    bool acquire();

    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

// "Impossibile avviare un'ulteriore istanza di Quorilo Player."
QString SecondInstanceMessage();

// Installs Qt's own Italian translations for every Qt module the windows use (the "qt" catalog
// brings in each module's: standard dialogs, key names, media errors), and over them the Italian
// key names those catalogs leave in English, so menus read "Maiusc+F12" as an Italian keyboard
// and the help page do. Answers false when Qt's catalogs are not installed.
bool InstallQtTranslations();

// Deletes the files of the working folder (links as links, never what they point to); its
// folders and a working folder that is itself a link are left alone; what cannot be deleted
// stays, silently.
void EmptyTempFolder();
// Empties the working folder (its files; subfolders stay) or creates it; a folder that cannot
// be created is reported and start-up goes on.
void PrepareTempFolder();

// The five faces the texts use, in the order they are checked.
QStringList RequiredFonts();
// Warns once per required face that is not installed. familyInstalled answers whether a family
// is installed (compared without regard to case); a face counts as installed when the family
// that stands in for it on this system is.
void CheckRequiredFonts(const std::function<bool(const QString &)> &familyInstalled);
// The same against the font database.
void CheckRequiredFonts();
// The installed family that stands in for a face of the texts ("Times New Roman" is drawn in
// "Liberation Serif"); the face itself for any other.
QString FontStandIn(const QString &face);

// The command-line rule: a path whose last three characters, in capitals, are not "QRL" is
// refused. An empty command line is not refused.
bool IsRefusedCommandLine(const QString &commandLine);
// "Impossibile aprire il file <command line>."
QString RefusedCommandLineMessage(const QString &commandLine);

// The toolbar background picture of our own design, before it is recoloured.
QImage ToolbarBackgroundPicture();
// The points, in pixels of the background picture, whose areas take the button-face colour.
QList<QPoint> ToolbarBackgroundFillPoints();
// Repaints every pixel connected to point that has the colour found there (a surface fill).
void FloodFillSurface(QImage &image, const QPoint &point, const QColor &colour);

// With enabled, recolours the main window's background picture (Picture2) to the button face
// and makes it the main toolbar's picture; without, the toolbar gets no picture. The toolbar
// lays itself out again either way.
void ApplyToolbarBackground(MainWindowSurface &window, bool enabled, const QColor &buttonFace);
void ApplyToolbarBackground(bool enabled);

// Loads Reserved/logo.dat into the logo control and shows the logo tools of band barMain
// unless HideLogo; a missing file leaves the tools as they are.
void LoadLogoAnimation(MainWindowSurface &window);
// The same with the animation file at path.
void LoadLogoAnimation(MainWindowSurface &window, const QString &path);
void LoadLogoAnimation();
