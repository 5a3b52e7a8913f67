/*
 * Holds the one installed set of protection pages, created on first use. Until another set is
 * installed, or once null is passed, each request is answered false.
 */
#include "ProtectionPages.h"

ProtectionPages::~ProtectionPages() = default;

namespace {

class CancellingPages final : public ProtectionPages
{
public:
    bool show(const ProtectionPageRequest &, const ProtectionOkHandler &) override { return false; }
};

std::unique_ptr<ProtectionPages> &installed()
{
    static std::unique_ptr<ProtectionPages> pages = std::make_unique<CancellingPages>();
    return pages;
}

} // namespace

ProtectionPages &protectionPages()
{
    return *installed();
}

std::unique_ptr<ProtectionPages> setProtectionPages(std::unique_ptr<ProtectionPages> pages)
{
    if (!pages)
        pages = std::make_unique<CancellingPages>();
    // The swap leaves the previous set in pages, so the caller receives its ownership.
    installed().swap(pages);
    return pages;
}
