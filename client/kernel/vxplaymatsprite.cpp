/*
 * Builds an animated canvas sprite out of timed frames, drawing the current text into each frame
 * as it is added. The first frame creates the sprite if none exists yet, and a rotation set
 * earlier is applied then. Text and colour must be set before the frames they belong to, since
 * frames already added keep their pixels.
 */
#include "client/kernel/vxplaymatsprite.h"

#include "client/kernel/vxgamedatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvassprite.h"

#include <QPixmap>

namespace {

constexpr int kFramePointSize = 12;
constexpr int kFrameFontId = 2;
constexpr int kCentredBothWays = 0x44;

} // namespace

VXPlaymatSprite::VXPlaymatSprite(QObject* parent, const char* name) : VXPlaymatAgent(parent, name) {}

bool VXPlaymatSprite::createSprite()
{
    auto* sprite = new HVCanvasSprite(mContainer, mDataSource, mElementID);
    sprite->setZValue(80);
    sprite->setSpriteRotation(mRotation);
    mSprite = sprite;
    return true;
}

void VXPlaymatSprite::addFrame(float time, const QPixmap& pixmap)
{
    // Drawing goes into this copy, so the caller's pixmap stays without text.
    QPixmap frame = pixmap;
    if (!mText.isEmpty() && !frame.isNull()) {
        HVTextEngine* engine = HVTextEngine::instance();
        const QRect area(0, 0, frame.width(), frame.height());
        QRect bounds = engine->boundingRect(mText, kFramePointSize, kFrameFontId, kCentredBothWays, area);
        // Subtracting one matches QRect's inclusive centre: a 64 pixel wide frame gives 31.
        bounds.moveCenter(QPoint((frame.width() - 1) / 2, (frame.height() - 1) / 2));
        engine->drawText(mText, kFramePointSize, kFrameFontId, &frame, area, bounds, mTextColor.rgba(),
                         kCentredBothWays);
    }
    if (!mSprite)
        createSprite();
    auto* sprite = static_cast<HVCanvasSprite*>(mSprite);
    sprite->addFrame(time, frame);
    // A single frame has nothing to play, so only the second one starts the animation.
    if (sprite->frameCount() > 1)
        sprite->setFrozen(false);
}

void VXPlaymatSprite::addFrameByName(float time, const QString& name)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, 0, pixmap, mContainer);
    addFrame(time, pixmap);
}

void VXPlaymatSprite::setRotation(int degrees)
{
    mRotation = degrees;
    if (mSprite)
        static_cast<HVCanvasSprite*>(mSprite)->setSpriteRotation(degrees);
}

#include "moc_vxplaymatsprite.cpp"
