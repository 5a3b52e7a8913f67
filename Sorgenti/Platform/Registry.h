#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The settings store of the player: keys and string values under a key path such as
// "Software\Corvaldix Software\Quorilo\Player\Environment", kept in an INI file in the user's
// configuration folder ($XDG_CONFIG_HOME/quorilo/settings.ini). Every failure is silent: a
// failed read gives no value, a failed write leaves the old value.

enum class RegistryRoot {
    CurrentUser,
    // The machine-wide branch. The player keeps nothing there; it reads as empty.
    LocalMachine,
};

// The file that holds the current user's branch.
QString RegistryFilePath();

// Makes sure the key exists. Keys of the store exist as soon as they hold a value, so this only
// checks that the store can be written.
void CreateRegistryKey(const QString &subKeyPath, RegistryRoot root = RegistryRoot::CurrentUser);

// Writes value (a string or a 32-bit number) as the value valueName of the key.
void WriteRegistryValue(RegistryRoot root, const QString &subKeyPath, const QString &valueName,
                        const QVariant &value);

// Writes several values of one key together, in one rewrite of the store (name, value).
void WriteRegistryValues(RegistryRoot root, const QString &subKeyPath,
                         const QList<QPair<QString, QVariant>> &values);

// The value valueName of the key: its text (a number reads as its decimal text), or an invalid
// QVariant when the key or the value is missing or unreadable.
QVariant ReadRegistryValue(RegistryRoot root, const QString &subKeyPath, const QString &valueName);

// Every value under the key, its subkeys' included, as (name, text) pairs in the store's order;
// a subkey's value is named by its path below the key, the parts joined by "/". Empty when the
// key is missing or the store cannot be read.
QList<QPair<QString, QString>> ReadRegistryValuesBelow(RegistryRoot root,
                                                       const QString &subKeyPath);
