/*
 * Supplies the open dialog's data without touching a widget: recent-file rows with Italian dates,
 * and the questionnaire files on removable volumes. The volume list comes from a replaceable
 * provider, with the system's mounted volumes as the fallback; the disk listing takes such a list
 * as its argument and searches the roots in order.
 */
#include "OpenDialogRules.h"

#include "Platform/ProgramLocale.h"

#include <QDate>
#include <QDir>
#include <QStorageInfo>

QList<RecentFileRow> RecentFileRows(const QList<RecentFileEntry> &entries)
{
    const QLocale locale = ItalianLocale();
    QList<RecentFileRow> rows;
    rows.reserve(entries.size());
    for (const RecentFileEntry &entry : entries) {
        QDate date = QDate::fromString(entry.date, QStringLiteral("dd/MM/yyyy"));
        // The two-digit form does not read "3/7/2024", so a day or month of one digit gets a
        // second try.
        if (!date.isValid())
            date = QDate::fromString(entry.date, QStringLiteral("d/M/yyyy"));
        rows.append({entry.path,
                     date.isValid() ? locale.toString(date, QStringLiteral("dddd, dd MMMM yyyy"))
                                    : QString()});
    }
    return rows;
}

namespace {

RemovableVolumeProvider &installedProvider()
{
    // Starts as an empty function, which tests false, so RemovableVolumes uses the system's list
    // until a provider is installed.
    static RemovableVolumeProvider provider;
    return provider;
}

} // namespace

QStringList RemovableVolumes()
{
    const RemovableVolumeProvider &provider = installedProvider();
    return provider ? provider() : SystemRemovableVolumes();
}

void setRemovableVolumeProvider(RemovableVolumeProvider provider)
{
    installedProvider() = std::move(provider);
}

bool IsRemovableMountPoint(const QString &rootPath)
{
    // Cleaning drops a trailing slash: "/media/" becomes "/media" and fails the prefix test, while
    // "/media/usb/" still passes.
    const QString path = QDir::cleanPath(rootPath);
    for (const QString &prefix : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
        if (path.startsWith(prefix) && path.size() > prefix.size())
            return true;
    }
    return false;
}

QStringList SystemRemovableVolumes()
{
    QStringList roots;
    // mountedVolumes() answers in the order of the mount table, which is the mount order.
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (volume.isValid() && volume.isReady() && IsRemovableMountPoint(volume.rootPath()))
            roots.append(volume.rootPath());
    }
    return roots;
}

QStringList QuestionnaireFilesIn(const QString &root)
{
    // QDir would take an empty path as the program's current folder.
    if (root.isEmpty())
        return {};
    // No sorting: the names come in the order the file system gives them. Name filters of QDir
    // ignore case unless asked otherwise.
    return QDir(root).entryList({QStringLiteral("*.qrl")}, QDir::Files, QDir::Unsorted);
}

DiskListing ListDiskQuestionnaires(const QStringList &volumes)
{
    // Only the first two volumes count as drives: if the first has no questionnaire and the second
    // has one, the answer is volume 1.
    for (int volume = 0; volume < 2 && volume < volumes.size(); ++volume) {
        const QStringList files = QuestionnaireFilesIn(volumes.at(volume));
        if (!files.isEmpty())
            return {volume, volumes.at(volume), files};
    }
    return {};
}
