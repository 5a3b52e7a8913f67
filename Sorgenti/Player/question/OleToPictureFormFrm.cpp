/*
 * Keeps the single conversion form behind a function-local pointer: Form fills it when empty,
 * IsLoaded only tests it, and Unload destroys the form, which ends references obtained earlier.
 */
#include "OleToPictureFormFrm.h"

#include <memory>

namespace {

std::unique_ptr<OleToPictureFormFrm> &instance()
{
    static std::unique_ptr<OleToPictureFormFrm> form;
    return form;
}

} // namespace

OleToPictureFormFrm &OleToPictureFormFrm::Form()
{
    std::unique_ptr<OleToPictureFormFrm> &form = instance();
    if (!form)
        form.reset(new OleToPictureFormFrm);
    return *form;
}

bool OleToPictureFormFrm::IsLoaded()
{
    return instance() != nullptr;
}

void OleToPictureFormFrm::Unload()
{
    instance().reset();
}
