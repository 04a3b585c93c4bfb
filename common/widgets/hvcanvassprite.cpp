/*
 * Draws one of several time-keyed pictures centred on the item's position, straight to the painter
 * and not through the base class's cache. Painting, bounds and edge getters all start from
 * canvasRect, which works out the rectangle afresh from the current frame, rotation and scale.
 * Whatever changes these values must therefore call prepareGeometryChange first, or the scene
 * would keep outdated bounds for the item.
 */
#include "common/widgets/hvcanvassprite.h"

#include "common/all/hverror.h"

#include <QPainter>

HVCanvasSprite::HVCanvasSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVCanvasItem(container, dataSource, elementIndex)
{
}

void HVCanvasSprite::render()
{
    hv_assert(false);
}

bool HVCanvasSprite::currentPixmap(QPixmap& pixmap) const
{
    if (mFrozen) {
        const QPixmap* first = mFrames.firstValue();
        if (first)
            pixmap = *first;
        return first != nullptr;
    }
    bool finished = false;
    return mFrames.getValue(mTime, pixmap, kIPolLoopMode, finished);
}

bool HVCanvasSprite::currentScale(float& scale) const
{
    if (!mScaleAnimated || mScaleKeys.size() == 0)
        return false;
    bool finished = false;
    // Freezing stops the clock without resetting it, so the scale is read at the moment of the
    // stop, while the picture goes back to the first frame.
    return mScaleKeys.getValue(mTime, scale, mFrozen ? kIPolPlayOnceMode : kIPolLoopMode, finished);
}

bool HVCanvasSprite::isTransformed() const
{
    return mSpriteRotation != 0 || mScaleAnimated;
}

QTransform HVCanvasSprite::transform() const
{
    float scale = 1.0f;
    if (mScaleAnimated && !currentScale(scale))
        scale = 1.0f;
    return QTransform().rotate(mSpriteRotation).scale(scale, scale);
}

// A 40 by 20 frame turned by 90 degrees maps to 20 by 40, so at position (100, 100) its corner is
// (90, 80). Only the mapped size is used, since the mapped corner refers to the frame's own
// origin.
QRect HVCanvasSprite::canvasRect() const
{
    QPixmap picture;
    currentPixmap(picture);
    QRect rect(0, 0, picture.width(), picture.height());
    if (isTransformed())
        rect = transform().mapRect(rect);
    const int x = static_cast<int>(pos().x());
    const int y = static_cast<int>(pos().y());
    return QRect(x - rect.width() / 2, y - rect.height() / 2, rect.width(), rect.height());
}

QRectF HVCanvasSprite::boundingRect() const
{
    return QRectF(canvasRect()).translated(-pos());
}

int HVCanvasSprite::getX() const
{
    return canvasRect().left();
}

int HVCanvasSprite::getY() const
{
    return canvasRect().top();
}

int HVCanvasSprite::getRight() const
{
    return canvasRect().right();
}

int HVCanvasSprite::getBottom() const
{
    return canvasRect().bottom();
}

void HVCanvasSprite::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!isDrawable())
        return;
    QPixmap picture;
    if (!currentPixmap(picture))
        return;
    if (isTransformed())
        picture = picture.transformed(transform());
    const QRect rect = canvasRect();
    painter->drawPixmap(QPointF(rect.left() - pos().x(), rect.top() - pos().y()), picture);
}

void HVCanvasSprite::advance(int phase)
{
    // The scene calls advance twice for each step, with phase 0 as a warning and phase 1 for the
    // move, so the clock runs on phase 1 alone.
    if (phase != 1 || mFrozen)
        return;
    prepareGeometryChange();
    mTime += kAdvanceStep;
    repaint();
}

void HVCanvasSprite::setPixmap(const QPixmap& pixmap)
{
    prepareGeometryChange();
    mFrames.clear();
    mFrames.addKey(0.0f, pixmap);
}

void HVCanvasSprite::addFrame(float time, const QPixmap& pixmap)
{
    prepareGeometryChange();
    mFrames.addKey(time, pixmap);
}

void HVCanvasSprite::setFrozen(bool frozen)
{
    prepareGeometryChange();
    mFrozen = frozen;
    setRendered(false);
    repaint();
}

void HVCanvasSprite::setSpriteRotation(int degrees)
{
    if (degrees == mSpriteRotation)
        return;
    prepareGeometryChange();
    mSpriteRotation = degrees;
    setRendered(false);
    repaint();
}

void HVCanvasSprite::setScaleAnimation(float duration, float fromScale, float toScale)
{
    prepareGeometryChange();
    mScaleAnimated = true;
    mScaleKeys.clear();
    mScaleKeys.addKey(0.0f, fromScale);
    mScaleKeys.addKey(duration, toScale);
}
