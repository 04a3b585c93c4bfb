#pragma once

#include "common/include/hvipolkeyarray.h"
#include "common/kernel/hvinterpolation.h"
#include "common/widgets/hvcanvasitem.h"

#include <QPixmap>
#include <QTransform>

// A canvas item that draws key-framed pictures around its centre point (its
// position), optionally turned and with an animated scale, and runs its own
// clock with the canvas advance. It starts frozen: it shows its first frame
// and its clock stands still.
class HVCanvasSprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 1100;
    // One advance of the canvas moves the clock by a thirtieth of a second.
    static constexpr float kAdvanceStep = 0.033333335f;

    HVCanvasSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);

    int rtti() const override { return kRtti; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void advance(int phase) override;

    bool isHittable() const override { return mHittable; }
    int getY() const override;
    int getX() const override;
    // The last pixel of the picture's rectangle.
    int getBottom() const override;
    int getRight() const override;
    // Sprites are never drawn through the cache.
    void render() override;
    QSize baseSize() const override { return QSize(0, 0); }

    // One frame at time 0 in place of all.
    void setPixmap(const QPixmap& pixmap);
    // Frames are added in increasing time, the first at 0.
    void addFrame(float time, const QPixmap& pixmap);
    int frameCount() const { return static_cast<int>(mFrames.size()); }
    void setFrozen(bool frozen);
    bool isFrozen() const { return mFrozen; }
    void setSpriteRotation(int degrees);
    void setScaleAnimation(float duration, float fromScale, float toScale);
    void setHittable(bool hittable) { mHittable = hittable; }
    float time() const { return mTime; }

    // The picture at the sprite's time (looping), or the first frame while
    // frozen; false without one.
    bool currentPixmap(QPixmap& pixmap) const;
    // The animated scale at the sprite's time, looping unless frozen; false
    // without scale animation.
    bool currentScale(float& scale) const;

private:
    bool isTransformed() const;
    QTransform transform() const;
    // The picture's rectangle in canvas coordinates, centred on the position.
    QRect canvasRect() const;

    int mSpriteRotation = 0;
    float mTime = 0;
    bool mFrozen = true;
    HVIPolKeyArray<QPixmap> mFrames;
    bool mScaleAnimated = false;
    HVIPolKeyArray<float> mScaleKeys;
    bool mHittable = true;
};
