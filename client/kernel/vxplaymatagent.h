#pragma once

#include "client/kernel/vxplaymatbase.h"
#include "common/include/hvipolkeyarray.h"

#include <QPoint>

// A board object that moves: a path of timed key points along which its
// sprite travels, one thirtieth of a second per canvas advance, while it is
// registered for animation.
class VXPlaymatAgent : public VXPlaymatBase
{
    Q_OBJECT

public:
    // One canvas advance moves the path clock by this many seconds.
    static constexpr double kAdvanceSeconds = 1.0 / 30.0;

    VXPlaymatAgent(QObject* parent, const char* name);

    virtual bool isAnimating() const { return false; }
    // Makes the sprite when there is none, then moves it to the point.
    virtual void moveSprite(const QPoint& point, bool show);
    virtual bool createSprite();
    virtual bool isActive() const { return mMoving; }
    virtual void afterAdvance() {}

    void layoutSprites() override;
    void advance() override;

    void setPosition(const QPoint& position) { mPosition = position; }
    void setClampMode(int mode) { mClampMode = mode; }
    void setDeleteWhenDone(bool deleteWhenDone) { mDeleteWhenDone = deleteWhenDone; }
    // A key the seconds after the last one; the first call starts the path
    // at the sprite's place. False without a sprite.
    bool addPathPoint(float seconds, const QPoint& target);
    void clearPath() { mPath.clear(); }
    bool isMoving() const { return mMoving; }
    double pathTime() const { return mTime; }

protected:
    QPoint mPosition;
    double mTime = 0.0;
    bool mMoving = false;
    bool mDeleteWhenDone = false;
    int mClampMode = 1;
    HVIPolKeyArray<QPoint> mPath;
};
