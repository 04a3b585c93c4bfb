/*
 * Moves a board object's sprite along timed key points. addPathPoint queues the keys and registers
 * the object for animation; each advance then adds a fixed time step, reads the path and moves the
 * sprite. Ending takes two advances: one clears mMoving at the last point, the next drops the
 * path, unregisters and calls afterAdvance.
 */
#include "client/kernel/vxplaymatagent.h"

#include "client/kernel/vxgamedatasource.h"
#include "common/widgets/hvcanvassprite.h"

#include <QPixmap>

VXPlaymatAgent::VXPlaymatAgent(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

void VXPlaymatAgent::moveSprite(const QPoint& point, bool show)
{
    if (!mSprite && !createSprite())
        return;
    mSprite->setPos(point);
    mSprite->setVisible(show);
}

bool VXPlaymatAgent::createSprite()
{
    auto* sprite = new HVCanvasSprite(mContainer, mDataSource, mElementID);
    sprite->setZValue(20);
    QPixmap square(20, 20);
    square.fill(getPlayerColor());
    sprite->setPixmap(square);
    mSprite = sprite;
    return true;
}

void VXPlaymatAgent::layoutSprites()
{
    moveSprite(mPosition, true);
}

// Seconds count from the previous key, so calls with 0.5 and 0.25 put keys at 0, 0.5 and 0.75.
bool VXPlaymatAgent::addPathPoint(float seconds, const QPoint& target)
{
    if (!mSprite)
        return false;
    if (mPath.size() == 0) {
        mTime = 0.0;
        mPath.addKey(0.0f, QPoint(static_cast<int>(mSprite->x()), static_cast<int>(mSprite->y())));
    }
    mPath.addKey(mPath.lastTime() + seconds, target);
    if (!mMoving) {
        startAnimation();
        mMoving = true;
    }
    return true;
}

void VXPlaymatAgent::advance()
{
    if (!isActive()) {
        mPath.clear();
        stopAnimation();
        afterAdvance();
        if (mDeleteWhenDone)
            deleteLater();
        return;
    }
    mTime += kAdvanceSeconds;
    QPoint point;
    bool finished = false;
    const bool read = mPath.getValue(static_cast<float>(mTime), point, mClampMode, finished);
    if (read)
        moveSprite(point, true);
    // A failed read ends the movement just as reaching the end does.
    mMoving = read && !finished;
}

#include "moc_vxplaymatagent.cpp"
