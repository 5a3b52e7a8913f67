#include "Registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The store's own separator is "/"; key paths are written with backslashes.
QString storeKey(const QString &subKeyPath, const QString &valueName)
{
    QString key = subKeyPath;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return valueName.isEmpty() ? key : key + QLatin1Char('/') + valueName;
}

} // namespace

QString RegistryFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quorilo/settings.ini");
}

void CreateRegistryKey(const QString &subKeyPath, RegistryRoot root)
{
    Q_UNUSED(subKeyPath);
    if (root != RegistryRoot::CurrentUser)
        return;
    QSettings settings(RegistryFilePath(), QSettings::IniFormat);
    Q_UNUSED(settings.isWritable());
}

void WriteRegistryValue(RegistryRoot root, const QString &subKeyPath, const QString &valueName,
                        const QVariant &value)
{
    WriteRegistryValues(root, subKeyPath, {{valueName, value}});
}

void WriteRegistryValues(RegistryRoot root, const QString &subKeyPath,
                         const QList<QPair<QString, QVariant>> &values)
{
    if (root != RegistryRoot::CurrentUser)
        return;
    QSettings settings(RegistryFilePath(), QSettings::IniFormat);
    bool changed = false;
    for (const auto &[valueName, value] : values) {
        const int type = value.typeId();
        if (valueName.isEmpty() || (type != QMetaType::QString && type != QMetaType::Int))
            continue;
        // Every value is kept as text, so the file reads the same to any reader. A value the
        // file already holds is not set again: an unchanged list (the same questionnaire opened
        // again the same day) then costs no rewrite and no flush to the disk.
        const QString key = storeKey(subKeyPath, valueName);
        const QString text = value.toString();
        const QVariant stored = settings.value(key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == text)
            continue;
        settings.setValue(key, text);
        changed = true;
    }
    if (changed)
        settings.sync();
}

QVariant ReadRegistryValue(RegistryRoot root, const QString &subKeyPath, const QString &valueName)
{
    if (root != RegistryRoot::CurrentUser || valueName.isEmpty())
        return {};
    const QSettings settings(RegistryFilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(storeKey(subKeyPath, valueName));
    if (!value.isValid())
        return {};
    // An unquoted value with commas, as a hand-edited file may hold, reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QList<QPair<QString, QString>> ReadRegistryValuesBelow(RegistryRoot root, const QString &subKeyPath)
{
    QList<QPair<QString, QString>> values;
    if (root != RegistryRoot::CurrentUser)
        return values;
    QSettings settings(RegistryFilePath(), QSettings::IniFormat);
    settings.beginGroup(storeKey(subKeyPath, QString()));
    for (const QString &name : settings.allKeys()) {
        const QVariant value = settings.value(name);
        // A name the store cannot look up again (written with doubled separators) has no value.
        if (!value.isValid())
            continue;
        values.append({name,
                       value.typeId() == QMetaType::QStringList
                           ? value.toStringList().join(QLatin1Char(','))
                           : value.toString()});
    }
    return values;
}
