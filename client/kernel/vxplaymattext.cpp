/*
 * Shows one text sprite on a canvas and runs up to three timed tracks on it: point size, colour
 * and position. layoutSprites builds the sprite from the stored settings, the add methods put keys
 * on the tracks and start the ticking, and advance then applies the values due at mTime, the clock
 * that the tracks share. Path points need the sprite to exist first.
 */
#include "client/kernel/vxplaymattext.h"

#include "client/kernel/vxgamedatasource.h"
#include "common/kernel/hvinterpolation.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvtextsprite.h"

VXPlaymatText::VXPlaymatText(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

VXPlaymatText::~VXPlaymatText()
{
    if (mTextSprite) {
        mTextSprite->hide();
        delete mTextSprite;
    }
}

void VXPlaymatText::setText(const QString& text)
{
    mText = text;
    if (mTextSprite)
        mTextSprite->setText(text);
}

QSize VXPlaymatText::measureText() const
{
    // QRect's right and bottom are inclusive, so a box from 0 to 49 is 50 wide, hence the + 1.
    const QRect bounds =
        HVTextEngine::instance()->boundingRect(mText, mPointSize, kFontId, mFlags, QRect(0, 0, mWrapWidth, 1000));
    return QSize(bounds.right() - bounds.left() + 1, bounds.bottom() - bounds.top() + 1);
}

void VXPlaymatText::layoutSprites()
{
    if (mTextSprite)
        return;
    mTextSprite = new HVTextSprite(mContainer, mDataSource, mElementID);
    mTextSprite->setTextFlags(mFlags);
    mTextSprite->setFontId(kFontId);
    mTextSprite->setColor(mColor);
    mTextSprite->setPointSize(mPointSize);
    mTextSprite->setText(mText);
    mTextSprite->setItemSize(mSize.width(), mSize.height());
    mTextSprite->setZValue(kZ);
    mTextSprite->setPos(mPosition);
    mTextSprite->show();
}

QPoint VXPlaymatText::getPosition() const
{
    if (!mTextSprite)
        return QPoint(0, 0);
    return QPoint(static_cast<int>(mTextSprite->x()) + mTextSprite->getWidth() / 2,
                  static_cast<int>(mTextSprite->y()) + mTextSprite->getHeight() / 2);
}

void VXPlaymatText::startTracks()
{
    if (mAnimating)
        return;
    startAnimation();
    mAnimating = true;
}

void VXPlaymatText::addPathPoint(float seconds, const QPoint& target)
{
    if (!mTextSprite)
        return;
    // The first point restarts the shared clock and makes the sprite's present place the key at 0.
    // Later points count from the last key, so 0.5 and then 1 give keys at 0.5 and 1.5.
    if (mPath.size() == 0) {
        mTime = 0.0;
        mPath.addKey(0.0f, QPoint(static_cast<int>(mTextSprite->x()), static_cast<int>(mTextSprite->y())));
    }
    mPath.addKey(mPath.lastTime() + seconds, target);
    startTracks();
}

void VXPlaymatText::addColorKey(float seconds, const QColor& colour)
{
    // Counts from the present time, not from the last key: at mTime 2, calls with 1 and 3 give
    // keys at 3 and 5.
    mColorKeys.addKey(static_cast<float>(mTime) + seconds, colour);
    startTracks();
}

void VXPlaymatText::addPointSizeKey(float seconds, float size)
{
    mPointSizeKeys.addKey(static_cast<float>(mTime) + seconds, size);
    startTracks();
}

void VXPlaymatText::advance()
{
    if (!mTextSprite || !mAnimating) {
        stopAnimation();
        if (mDeleteWhenDone)
            deleteLater();
        return;
    }
    mTime += 1.0 / 30.0;
    const float time = static_cast<float>(mTime);
    bool applied = false;
    bool finished = false;
    float size = 0.0f;
    if (mPointSizeKeys.getValue(time, size, mClampMode, finished) && !finished) {
        mTextSprite->setPointSize(static_cast<int>(size));
        applied = true;
    }
    QColor colour;
    if (mColorKeys.getValue(time, colour, mClampMode, finished) && !finished) {
        mTextSprite->setColor(colour);
        applied = true;
    }
    QPoint point;
    if (mPath.getValue(time, point, mClampMode, finished) && !finished) {
        mTextSprite->setPos(point);
        mTextSprite->show();
        applied = true;
    }
    // Once no track has a value to apply, the next call takes the branch at the top, which stops
    // the ticking and deletes the object if asked to.
    mAnimating = applied;
}

#include "moc_vxplaymattext.cpp"
