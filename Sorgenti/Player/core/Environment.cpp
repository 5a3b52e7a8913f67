#include "Environment.h"

#include <QSettings>

namespace {

// "1", "01" and "1.0" all read as the number 1.
bool readsAsOne(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value == 1.0;
}

} // namespace

void LoadEnvironmentSettings(const SettingReader &reader)
{
    const QString section = QStringLiteral("Environment");
    ShowWelcomeWindow = readsAsOne(reader(section, QStringLiteral("ShowWelcomeWindow"),
                                          QStringLiteral("1")));
    HideBackground = reader(section, QStringLiteral("HideBackground"), QStringLiteral("0"))
        == u"1";
    HideLogo = reader(section, QStringLiteral("HideLogo"), QStringLiteral("0")) == u"1";
    ArchivePath = reader(section, QStringLiteral("ArchivePath"), QString());
    QuickPrint = 0;
    SavedPlainTextFlags = QList<qint16>{0};
}

void LoadEnvironmentSettings()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvaldix Software"),
                    QStringLiteral("Quorilo"));
    LoadEnvironmentSettings([&store](const QString &section, const QString &name,
                                     const QString &fallback) {
        const QString text = store.value(QStringLiteral("Software/Corvaldix Software/Quorilo/Player/")
                                             + section + QLatin1Char('/') + name)
                                 .toString();
        return text.isEmpty() ? fallback : text;
    });
}
