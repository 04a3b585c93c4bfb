/*
 * Keeps what is needed to show one avatar and leaves the drawing to HVStyle. setAvatar and
 * setFlashing store the state and ask for a repaint; while flashing, timerEvent flips the phase
 * that drawContents hands to the style. Without a style instance nothing is painted.
 */
#include "common/widgets/hvavatarlabel.h"

#include "common/kernel/hvstyle.h"

#include <QTimerEvent>

HVAvatarLabel::HVAvatarLabel(QWidget* parent, const char* name) : HVLabel(parent, name)
{
}

void HVAvatarLabel::setAvatar(int accountId, double scale, bool flashing, int styleParameter)
{
    mAccountId = accountId;
    mScale = scale;
    mStyleParam = styleParameter;
    setFlashing(flashing);
    update();
}

void HVAvatarLabel::setFlashing(bool flashing)
{
    // An unchanged flag leaves the running timer and its phase alone; a second startTimer would
    // lose the id needed to kill the first.
    if (flashing == mFlashing)
        return;
    mFlashing = flashing;
    mFlashPhase = flashing;
    if (flashing) {
        mFlashTimer = startTimer(kFlashMilliseconds);
    } else {
        killTimer(mFlashTimer);
        mFlashTimer = 0;
    }
    update();
}

QSize HVAvatarLabel::sizeHint() const
{
    return HVStyle::instance() ? HVStyle::instance()->avatarSize(mScale, this) : QSize(32, 32);
}

void HVAvatarLabel::drawContents(QPainter& painter)
{
    HVStyle* style = HVStyle::instance();
    if (!style)
        return;
    // The name picks the avatar by itself only while the account is 0.
    if (mAccountId == 0 && !mAvatarName.isEmpty())
        style->drawAvatarByName(mAvatarName, this, painter, 0, 0, mScale, mFlashPhase, mStyleParam);
    else
        style->drawAvatar(mAccountId, mAvatarName, this, painter, 0, 0, mScale, mFlashPhase, mStyleParam);
}

void HVAvatarLabel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != mFlashTimer || mFlashTimer == 0) {
        HVLabel::timerEvent(event);
        return;
    }
    mFlashPhase = !mFlashPhase;
    update();
}

#include "moc_hvavatarlabel.cpp"
