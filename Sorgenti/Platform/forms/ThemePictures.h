#pragma once

#include <QIcon>
#include <QString>

// The program's tool and menu pictures come from one freely licensed icon theme, whatever the
// desktop's. They are compiled into the program at build time (quorilo_theme_pictures) as the
// resources :/theme/<size>/<name>.png, so no icon theme is needed at run time.
QString ToolPictureTheme();

// A picture of that theme by its standard name ("document-open"), or a null icon when the
// program holds none by that name. The sizes held are used, the nearest at or above the size
// asked for, scaled down when larger; each is read when first drawn, with the PNG reader alone
// (see ReadPicture). Qt's own theme icons would offer every file to all installed image plugins
// first.
QIcon ThemePicture(const QString &name);
