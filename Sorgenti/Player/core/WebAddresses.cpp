#include "WebAddresses.h"

#include "core/PlayerSettings.h"

QString ProductSiteAddress()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("ProductSite"),
                              QStringLiteral("https://www.quorilo.example/"));
}
