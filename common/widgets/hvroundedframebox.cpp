#include "common/widgets/hvroundedframebox.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"

int HVRoundedFrameBox::headerHeight() const
{
    QPixmap top;
    HVPaintUtils::getPixmap(pixmapName() + "_top", HVPixmapFactory::kSkinImage, top, this);
    return top.height();
}
