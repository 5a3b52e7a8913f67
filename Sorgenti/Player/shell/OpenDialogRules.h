#pragma once

#include "core/PlayerSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of the open dialog's recent-file list.
struct RecentFileRow
{
    QString path;
    QString lastUsed; // "dddd, dd MMMM yyyy" in Italian; empty when the date cannot be read
    bool operator==(const RecentFileRow &) const = default;
};

// The rows of the stored recent-file list, most recent first. A stored date is read day first
// ("dd/mm/yyyy"); a text that is no such date leaves the row's date empty.
QList<RecentFileRow> RecentFileRows(const QList<RecentFileEntry> &entries);

// The removable volumes the disk picker looks at, as their root folders in mount order: the
// first stands for drive A:, the second for B:.
using RemovableVolumeProvider = std::function<QStringList()>;
// The volumes from the installed provider (the desktop's removable media by default).
QStringList RemovableVolumes();
// Installs a provider (an empty one goes back to the system's); answers nothing.
void setRemovableVolumeProvider(RemovableVolumeProvider provider);
// The system's removable volumes: mounted, valid and ready volumes whose root lies where the
// desktop mounts removable media (/media/<user>/..., /run/media/<user>/..., /media/...), in
// mount order.
QStringList SystemRemovableVolumes();
// Whether a mount point is one the desktop uses for removable media.
bool IsRemovableMountPoint(const QString &rootPath);

// The questionnaire files ("*.qrl" in any case) in the root of a volume, by their real names, in
// the order the file system gives them. A folder that cannot be read has none.
QStringList QuestionnaireFilesIn(const QString &root);

// What the disk picker lists: the files of the first volume that has any, and the index (0 or
// 1, for "A:" or "B:") of that volume; with no files anywhere, an empty list and volume 0.
struct DiskListing
{
    int volume = 0;
    QString root; // empty when no volume was found
    QStringList files; // real names
};
DiskListing ListDiskQuestionnaires(const QStringList &volumes);
