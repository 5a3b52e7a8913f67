#pragma once

#include <QList>
#include <QString>

#include <functional>

// The environment settings of the player, read once at start and rewritten by the environment
// options dialog.
inline bool ShowWelcomeWindow = true; // with no command line, open on the welcome page
inline bool HideBackground = false; // the main toolbar gets no background picture
inline bool HideLogo = false; // the logo tools of both bands are hidden
inline QString ArchivePath; // the open dialog's "Archivio" folder; empty hides it
inline qint16 QuickPrint = 0; // "Stampa rapida"; never stored
// Plain-text flags of the print text styles saved while quick printing forces them; one
// element 0 means that nothing is saved.
inline QList<qint16> SavedPlainTextFlags {0};

// Reads a setting: section, value name, default.
using SettingReader = std::function<QString(const QString &, const QString &, const QString &)>;

// Reads ShowWelcomeWindow, HideBackground, HideLogo and ArchivePath of section "Environment"
// through reader, clears QuickPrint and empties SavedPlainTextFlags.
void LoadEnvironmentSettings(const SettingReader &reader);
// The same through the player's settings store.
void LoadEnvironmentSettings();
