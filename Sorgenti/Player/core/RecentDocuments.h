#pragma once

#include <QDateTime>
#include <QString>

// The desktop's list of recently used documents: an XBEL file shared by every program of the
// user, so it is rewritten whole and atomically and never when it cannot be read.

// The list of the current user: $XDG_DATA_HOME/recently-used.xbel.
QString RecentDocumentsFile();

// Records documentPath as used now by the player in the list at listPath: a new bookmark, or
// the existing one of that file with its times and the player's use count updated. Everything
// else in the file is kept. False when the list is not a readable XBEL file or cannot be
// written; it is then left as it was.
bool AddRecentDocument(const QString &listPath, const QString &documentPath, const QDateTime &now);
