/*
 * Looks up each web address in the settings at every call, with a default beside its key, and
 * keeps nothing itself. The product page is derived from the product site, so redirecting that
 * setting moves the page too.
 */
#include "WebAddresses.h"

#include "core/PlayerSettings.h"

QString ProductSiteAddress()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("ProductSite"),
                              QStringLiteral("https://www.quorilo.example/"));
}

QString OnlineArchiveAddress()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("OnlineArchive"),
                              QStringLiteral("https://www.quorilo.example/"));
}

QString MakerSiteAddress()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("MakerSite"),
                              QStringLiteral("https://www.quorilo.example/"));
}

QString MakerHost()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("MakerHost"),
                              QStringLiteral("www.quorilo.example"));
}

QString ProductPageAddress()
{
    QString site = ProductSiteAddress();
    // The setting may lack its final slash; host and page name would then run together.
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site + QStringLiteral("go.asp?AAAAA");
}
