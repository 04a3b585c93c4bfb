#include "client/startup/picturelookup.h"

#include "common/all/picturecheck.h"
#include "common/kernel/hvpaintutils.h"

void installPictureLookup()
{
    setPictureCheck([](const std::string& name, int32_t kind) {
        return HVPaintUtils::hasPixmap(QString::fromStdString(name), kind);
    });
}
