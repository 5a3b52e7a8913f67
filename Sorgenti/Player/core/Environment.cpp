/*
 * Fills the shared environment variables by asking a reader function for each stored value; the
 * version without arguments passes the player's own settings store as that reader.
 */
#include "Environment.h"

#include "NumericValue.h"
#include "PlayerSettings.h"

namespace {

// "1", "01" and "1.0" all read as the number 1, by the player's one number rule.
bool readsAsOne(const QString &text)
{
    return LeadingNumericValue(text) == 1.0;
}

} // namespace

void LoadEnvironmentSettings(const SettingReader &reader)
{
    const QString section = QStringLiteral("Environment");
    ShowWelcomeWindow
        = readsAsOne(reader(section, QStringLiteral("ShowWelcomeWindow"), QStringLiteral("1")));
    // Unlike the welcome setting, these two compare the text exactly, so "01" or "1.0" leaves them
    // off.
    HideBackground = reader(section, QStringLiteral("HideBackground"), QStringLiteral("0")) == u"1";
    HideLogo = reader(section, QStringLiteral("HideLogo"), QStringLiteral("0")) == u"1";
    ArchivePath = reader(section, QStringLiteral("ArchivePath"), QString());
    QuickPrint = 0;
    SavedPlainTextFlags = QList<qint16> {0};
}

void LoadEnvironmentSettings()
{
    LoadEnvironmentSettings(&GetRegistrySetting);
}
