/*
 * Keeps a token's picture at its natural size times the owner's scale.
 */
#include "common/widgets/hvtokensprite.h"

#include <cmath>

HVTokenSprite::HVTokenSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex,
                             const QString& tokenName)
    : HVPixmapSprite(container, dataSource, elementIndex), mTokenName(tokenName)
{
}

void HVTokenSprite::setScale(double scale)
{
    // Small steps are measured from the last scale that passed this test, so they add up until
    // they exceed 0.001.
    if (std::fabs(scale - mLastScale) > 0.001) {
        mLastScale = scale;
        setRendered(false);
    }
    const QSize natural = naturalSize();
    setScaledSize(static_cast<int>(natural.width() * scale), static_cast<int>(natural.height() * scale), scale);
}
