/*
 * Holds one process-wide check, empty until setPictureCheck installs one, which hasPicture
 * consults.
 */
#include "common/all/picturecheck.h"

#include <utility>

namespace {

PictureCheck& installedPictureCheck()
{
    static PictureCheck check;
    return check;
}

} // namespace

void setPictureCheck(PictureCheck check)
{
    installedPictureCheck() = std::move(check);
}

bool hasPicture(const std::string& name, int32_t kind)
{
    const PictureCheck& check = installedPictureCheck();
    // Calling an empty std::function throws, so it is tested first.
    return check && check(name, kind);
}
