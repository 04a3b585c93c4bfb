#include "client/startup/picturelookup.h"

#include "common/all/picturecheck.h"
#include "common/kernel/hvpixmapfactory.h"

#include <QString>

void installPictureLookup()
{
    setPictureCheck([](const std::string& name, int32_t kind) {
        // The stores are looked up by the lower-case name.
        return HVPixmapFactory::instance()->findImage(QString::fromStdString(name).toLower(), kind);
    });
}
