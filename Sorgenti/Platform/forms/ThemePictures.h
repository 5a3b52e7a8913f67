#pragma once

#include <QIcon>
#include <QString>

// The program's tool and menu pictures come from one freely licensed icon theme, whatever the
// desktop's, found in the icons folders of the XDG data folders.
QString ToolPictureTheme();

// A picture of that theme by its standard name ("document-open"), or a null icon when the theme
// has none. The theme's PNG sizes are used, the nearest at or above the size asked for, scaled
// down when larger; each is read when first drawn, with the PNG reader alone (see ReadPicture).
// Qt's own theme icons would offer every file to all installed image plugins first.
QIcon ThemePicture(const QString &name);
