/*
 * Paints the skinned frame into a pixmap of the widget's size on each resize and hands it to one
 * background sprite, which is created on the first resize and reused afterwards.
 */
#include "common/widgets/hvpilecanvascontainer.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvpixmapsprite.h"

#include <QPainter>

namespace {

constexpr int kBackgroundZ = -10000;

} // namespace

void HVPileCanvasContainer::buildCanvas()
{
    HVGameCanvasContainer::buildCanvas();
    connect(this, &HVCanvasContainer::resized, this, &HVPileCanvasContainer::handleResize);
    setHScrollBarMode(1);
    setVScrollBarMode(1);
}

void HVPileCanvasContainer::handleResize()
{
    if (!mBackground)
        mBackground = new HVPixmapSprite(this, nullptr, 0);
    // QPainter cannot work on a null pixmap, so a widget of 0 by 0 still gets a frame of 1 by 1.
    QPixmap frame(std::max(width(), 1), std::max(height(), 1));
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        HVPaintUtils::drawFrame("skirm", HVPixmapFactory::kSkinImage, painter, rect(), this);
    }
    mBackground->setPixmap(frame, true);
    mBackground->render();
    mBackground->placeAt(0, 0, 0, kBackgroundZ);
    mBackground->show();
    HVGameCanvasContainer::handleResize();
}

#include "moc_hvpilecanvascontainer.cpp"
