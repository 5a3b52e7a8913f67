#pragma once

#include <QString>

// The folders the player works with. None of them is the current folder: the player never
// changes it.

// The folder of the executable.
QString ProgramFolder();

// The fixed files of the player: "Reserved" beside the executable in the build tree, otherwise
// the installed data folder share/quorilo/Reserved.
QString ReservedFolder();

// The per-user working folder for extracted and temporary files:
// $XDG_CACHE_HOME/quorilo/Temp (default ~/.cache/quorilo/Temp). Not created here.
QString TempFolder();

// Creates TempFolder with mode 0700 when it does not exist and makes an existing one private.
// False when it cannot be created.
bool EnsureTempFolder();

// A path inside a folder: the folder, a separator unless it ends in one, then the name.
QString JoinPath(const QString &folder, const QString &name);
