/*
 * Plays the user at the protection pages by feeding queued presses to the caller's check until one
 * is accepted.
 */
#include "ScriptedProtectionPages.h"

bool ScriptedProtectionPages::show(const ProtectionPageRequest &request,
                                   const ProtectionOkHandler &onOk)
{
    shown.append(request);
    // Returns before the loop, so this page uses up no press.
    if (request.page == ProtectionPage::DateTime)
        return false;
    while (!presses.isEmpty()) {
        const ProtectionPress press = presses.takeFirst();
        if (!press.isOk)
            return false;
        // A refused press leads on to the next one; running out of them counts as giving up.
        if (onOk(press.user, press.password))
            return true;
    }
    return false;
}

ScriptedProtection::ScriptedProtection()
{
    auto pages = std::make_unique<ScriptedProtectionPages>();
    m_pages = pages.get();
    m_previous = setProtectionPages(std::move(pages));
}

ScriptedProtection::~ScriptedProtection()
{
    setProtectionPages(std::move(m_previous));
}
