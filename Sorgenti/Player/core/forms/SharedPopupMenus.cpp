/*
 * Holds one program-wide pointer without owning it; the installer must remove its menus before
 * destroying them.
 */
#include "SharedPopupMenus.h"

namespace {

SharedPopupMenus *installedMenus = nullptr;

} // namespace

SharedPopupMenus::~SharedPopupMenus() = default;

SharedPopupMenus *AppSharedPopupMenus()
{
    return installedMenus;
}

SharedPopupMenus *setAppSharedPopupMenus(SharedPopupMenus *menus)
{
    SharedPopupMenus *previous = installedMenus;
    installedMenus = menus;
    return previous;
}
