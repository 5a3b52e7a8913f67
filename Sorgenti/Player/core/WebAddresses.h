#pragma once

#include <QString>

// The web addresses the player opens are settings of the section "Environment", so that an
// installation can point them elsewhere.

// The product site, shown in the about box ("ProductSite", default https://www.quorilo.example/).
QString ProductSiteAddress();

// The on-line archive of questionnaires ("OnlineArchive", default https://www.quorilo.example/).
QString OnlineArchiveAddress();

// The maker's site, named in the printed report's page header ("MakerSite", default
// https://www.quorilo.example/).
QString MakerSiteAddress();

// The maker's web host name, written into the head of every HTML report ("MakerHost", default
// www.quorilo.example).
QString MakerHost();

// The product's page that the HTML reports' footer links to: "go.asp?AAAAA" on the product site.
QString ProductPageAddress();
