/*
 * Shows a button from up to three pictures and turns mouse events into signals of its container.
 * Setters that change the look go through changed(), which drops the cached picture and repaints;
 * render then picks the picture for the current state. mousePress records which mouse buttons are
 * down, and mouseRelease acts only after such a press. Element index and button id go with each
 * signal, so receivers need no pointer to the sprite.
 */
#include "common/widgets/hvbuttonsprite.h"

#include "common/kernel/hvbuttonstate.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTransform>

namespace {

constexpr int kLeftMark = 0x1;
constexpr int kRightMark = 0x2;

// Gives the bit kept in mPressedButtons; 0 means that a press of this mouse button is not handled.
int markOf(Qt::MouseButton button)
{
    return button == Qt::LeftButton ? kLeftMark : button == Qt::RightButton ? kRightMark : 0;
}

} // namespace

HVButtonSprite::HVButtonSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVPixmapSprite(container, dataSource, elementIndex)
{
}

HVButtonSprite::~HVButtonSprite()
{
    // The view has to drop its reference to the button before the button is gone.
    if (getContainer() && getContainer()->getCanvasView())
        getContainer()->getCanvasView()->forgetButton(this);
}

void HVButtonSprite::loadPixmaps(const QString& base, int kind)
{
    HVPaintUtils::getPixmap(QString("%1%2").arg(base, QString()), kind, mNormal);
    HVPaintUtils::getPixmap(base + "_over", kind, mHover);
    HVPaintUtils::getPixmap(base + "_down", kind, mPressed);
    // The item takes the size of the normal picture until render sets the size of the one it drew.
    setItemSize(mNormal.width(), mNormal.height());
    setRendered(false);
}

void HVButtonSprite::changed()
{
    setRendered(false);
    repaint();
}

void HVButtonSprite::setToggled(bool toggled)
{
    if (toggled == mToggled)
        return;
    mToggled = toggled;
    changed();
}

void HVButtonSprite::setText(const QString& text)
{
    if (text == mText)
        return;
    mText = text;
    changed();
}

void HVButtonSprite::setTextFlags(int flags)
{
    if (flags == mTextFlags)
        return;
    mTextFlags = flags;
    changed();
}

void HVButtonSprite::setPointSize(int pointSize)
{
    if (pointSize == mPointSize)
        return;
    mPointSize = pointSize;
    changed();
}

void HVButtonSprite::setFontId(int fontId)
{
    if (fontId == mFontId)
        return;
    mFontId = fontId;
    changed();
}

void HVButtonSprite::setSelected(bool selected)
{
    // The state is read before the base class changes it, so that an unchanged value causes no new
    // rendering.
    const bool before = isSelected();
    HVPixmapSprite::setSelected(selected);
    if (before != selected)
        changed();
}

void HVButtonSprite::setFocused(bool focused)
{
    const bool before = isFocused();
    HVPixmapSprite::setFocused(focused);
    if (before != focused)
        changed();
}

void HVButtonSprite::render()
{
    // Pressed or toggled wins over focus, and focus over the normal look. A missing hover or
    // pressed picture falls back to the normal one.
    QPixmap picture = isSelected() || mToggled ? mPressed : isFocused() ? mHover : mNormal;
    if (picture.isNull())
        picture = mNormal;
    // Turning changes the bounds, 40 by 20 becoming 20 by 40 at 90 degrees, so the item size is
    // set again below. The text is written afterwards and is not turned by this transform.
    if (rotation() != 0)
        picture = picture.transformed(QTransform().rotate(rotation()));
    if (!mText.isEmpty() && !picture.isNull()) {
        const QRect rect(0, 0, picture.width(), picture.height());
        HVTextEngine::instance()->drawText(mText, mPointSize, mFontId, &picture, rect, rect, mTextColor.rgba(),
                                           mTextFlags, 0);
    }
    setCache(picture);
    setItemSize(picture.width(), picture.height());
    setRendered(true);
}

void HVButtonSprite::mousePress(QMouseEvent* event)
{
    const int mark = markOf(event->button());
    if (!mark) {
        event->ignore();
        return;
    }
    if (!getRect().contains(event->position().toPoint()))
        return;
    mPressedButtons |= mark;
    setSelected(true);
    // Comes last, so nothing here touches the button after a receiver has run.
    if (HVCanvasContainer* container = getContainer())
        emit container->buttonPressed(getElementIndex(), mButtonID);
}

void HVButtonSprite::mouseRelease(QMouseEvent* event)
{
    if (!mPressedButtons) {
        event->ignore();
        return;
    }
    // Clears only the released button's bit: with both held, 0x3 becomes 0x2 after the left one,
    // and the right one's release is still handled.
    mPressedButtons &= ~markOf(event->button());
    setSelected(false);
    HVCanvasContainer* container = getContainer();
    if (!container)
        return;
    const int element = getElementIndex();
    const int id = mButtonID;
    const bool inside = getRect().contains(event->position().toPoint());
    const bool toggles = mToggleButton && event->button() == Qt::LeftButton;
    // Worked out before any signal, so a receiver that changes the toggle state during the click
    // does not invert the result.
    const bool toggled = !mToggled;
    // A receiver may delete the button (a click that rebuilds the canvas) or
    // its container: the signals of the release carry what was read before,
    // and the button is touched only while it lives.
    const DeletionWatch watch(*this);
    const QPointer<HVCanvasContainer> alive(container);
    emit container->buttonReleased(element, id);
    // A release outside the button still reports buttonReleased, but counts neither as a click nor
    // as a toggle.
    if (!inside)
        return;
    if (alive && event->button() == Qt::LeftButton)
        emit container->buttonClicked(element, id);
    if (alive && toggles) {
        // The toggle signal is sent even if the button was deleted during the click, as long as
        // the container lives.
        if (!watch.deleted())
            setToggled(toggled);
        if (alive)
            emit container->buttonToggled(element, id, toggled);
    }
    // Sent last and, unlike buttonClicked, for the right mouse button too.
    if (alive)
        emit container->buttonClickedWithButtonState(element, id, hvButtonState(*event));
}
