/*
 * Draws a button from skin pictures and handles the mouse itself instead of leaving it to
 * QPushButton. A press sets a flag for its mouse button and the down state, moves switch the down
 * state as the cursor crosses the edge, and a release on the button toggles a checkable one before
 * the click signals go out. A single-shot timer, started by the press and restarted by its own
 * timeout, drives the repeats. Painting composes background, face, icon and label in a pixmap
 * before anything reaches the screen.
 */
#include "common/widgets/hvpushbutton.h"

#include "common/all/exception.h"
#include "common/kernel/hvbuttonstate.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvwidgetutils.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

HVPushButton::HVPushButton(QWidget* parent, const char* name) : QPushButton(parent)
{
    if (name)
        setObjectName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mAutoRepeatTimer.setSingleShot(true);
    connect(&mAutoRepeatTimer, &QTimer::timeout, this, &HVPushButton::autoRepeatTimeout);
    if (HVStyle* style = HVStyle::instance())
        style->polishPushButton(this);
}

void HVPushButton::setPixmapName(const char* name)
{
    if (!name)
        return;
    mPixmapName = name;
    const QString pattern("%1%2");
    HVPaintUtils::getPixmap(pattern.arg(mPixmapName, ""), HVPixmapFactory::kSkinImage, mPixmap, this);
    HVPaintUtils::getPixmap(pattern.arg(mPixmapName, "_over"), HVPixmapFactory::kSkinImage, mOverPixmap, this);
    HVPaintUtils::getPixmap(pattern.arg(mPixmapName, "_down"), HVPixmapFactory::kSkinImage, mDownPixmap, this);
    const QString disabled = pattern.arg(mPixmapName, "_disabled");
    if (HVPaintUtils::hasPixmap(disabled, HVPixmapFactory::kSkinImage))
        HVPaintUtils::getPixmap(disabled, HVPixmapFactory::kSkinImage, mDisabledPixmap, this);
    // The size hint follows the base face, so the layout has to ask for it again.
    updateGeometry();
}

void HVPushButton::setIconName(const char* name)
{
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, mIconPixmap);
}

void HVPushButton::setText(const QString& text)
{
    if (text == mText)
        return;
    // The label is kept here and not in QAbstractButton, so Qt's own button text stays unaware of
    // it.
    mText = text;
    update();
}

void HVPushButton::showIcon()
{
    if (!mIconShown) {
        mIconShown = true;
        update();
    }
}

void HVPushButton::hideIcon()
{
    if (mIconShown) {
        mIconShown = false;
        update();
    }
}

QSize HVPushButton::sizeHint() const
{
    return mPixmap.isNull() ? QSize(0, 0) : mPixmap.size() + mPadding;
}

bool HVPushButton::isClickKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void HVPushButton::mousePressEvent(QMouseEvent* event)
{
    if (!mMouseEnabled)
        return;
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton) {
        // An ignored event goes on to the parent widget; buttons other than left and right are not
        // handled here.
        event->ignore();
        return;
    }
    if (!hitButton(event->position().toPoint()))
        return;
    (left ? mLeftPressed : mRightPressed) = true;
    setDown(true);
    repaint();
    // A slot may delete the button, so its members are touched after the signal only if the guard
    // still holds. The same pattern protects the later signals of a click and of a repeat.
    QPointer<HVPushButton> alive(this);
    emit pressed();
    if (alive && autoRepeat())
        mAutoRepeatTimer.start(kFirstRepeatMilliseconds);
}

void HVPushButton::toggleStep()
{
    if (!isCheckable())
        return;
    const bool exclusive = autoExclusive() || (group() && group()->exclusive());
    // An exclusive group keeps one button on, so clicking the one that is on must not switch it
    // off.
    if (isChecked() && exclusive)
        return;
    setOn(!isChecked());
}

void HVPushButton::setOn(bool on)
{
    if (!isCheckable() || isChecked() == on)
        return;
    QPointer<HVPushButton> alive(this);
    // setChecked() emits toggled, and a slot on it may delete the button before stateChanged is
    // due.
    setChecked(on);
    if (alive)
        emit stateChanged(on ? Qt::Checked : Qt::Unchecked);
}

void HVPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mMouseEnabled)
        return;
    // A release whose press was not accepted here is passed on and does not count as a click.
    if (!mLeftPressed && !mRightPressed) {
        event->ignore();
        return;
    }
    mAutoRepeatTimer.stop();
    const bool left = event->button() == Qt::LeftButton;
    if (left)
        mLeftPressed = false;
    else if (event->button() == Qt::RightButton)
        mRightPressed = false;
    setDown(false);
    QPointer<HVPushButton> alive(this);
    // Letting go outside the button cancels the click: released is emitted, but nothing is toggled
    // and no click is reported.
    if (!hitButton(event->position().toPoint())) {
        repaint();
        emit released();
        return;
    }
    // Toggling comes before released and the click signals, so their slots already see the new
    // checked state.
    toggleStep();
    if (!alive)
        return;
    repaint();
    if (mClickSound)
        playClickSound();
    const int state = hvButtonState(*event);
    emit released();
    // Only the left button emits Qt's clicked(). A right click is reported through the signals
    // with id and state alone.
    if (alive && left)
        emit clicked();
    if (alive)
        emit clickedWithButtonID(mId);
    if (alive)
        emit clickedWithButtonIDAndState(state, mId);
    if (alive)
        emit clickedWithButtonState(state);
}

void HVPushButton::playClickSound()
{
    // Runs inside Qt's event loop, which an assertion must not cross.
    try {
        HVSoundService::instance()->playSound(HVSoundService::kButtonClick, false);
    } catch (Exception* thrown) {
        // The exception arrives as a pointer, so this handler has to delete it after logging.
        qWarning("The click sound failed: %s", thrown->getExpression().c_str());
        delete thrown;
    }
}

void HVPushButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!mMouseEnabled || (!mLeftPressed && !mRightPressed))
        return;
    const bool over = rect().contains(event->position().toPoint());
    // Dragging off and back on with the button held gives released and then pressed, one signal
    // for each crossing, because isDown() remembers the last side.
    if (over && !isDown()) {
        setDown(true);
        repaint();
        emit pressed();
    } else if (!over && isDown()) {
        setDown(false);
        repaint();
        emit released();
    }
}

void HVPushButton::autoRepeatTimeout()
{
    // The press starts the timer for the right button too, but without the left one held the
    // repeat ends here.
    if (!mLeftPressed || !isEnabled() || !autoRepeat())
        return;
    QPointer<HVPushButton> alive(this);
    // While the cursor is off the button no signals go out, yet the timer runs on, so repeating
    // resumes when the cursor returns. Holding for 550 ms gives repeats at about 300, 400 and 500
    // ms.
    if (isDown()) {
        emit released();
        if (alive)
            emit clicked();
        if (alive)
            emit pressed();
    }
    if (alive)
        mAutoRepeatTimer.start(kRepeatMilliseconds);
}

void HVPushButton::keyPressEvent(QKeyEvent* event)
{
    // An ignored key travels on to the parent, where a dialog for example can act on it.
    if (isClickKey(event->key()))
        event->ignore();
    else
        QPushButton::keyPressEvent(event);
}

void HVPushButton::keyReleaseEvent(QKeyEvent* event)
{
    if (isClickKey(event->key()))
        event->ignore();
    else
        QPushButton::keyReleaseEvent(event);
}

void HVPushButton::enterEvent(QEnterEvent* event)
{
    if (!mMouseEnabled)
        return;
    // currentFace() depends on whether the cursor is over the button, so entering and leaving both
    // need a repaint.
    repaint();
    emit mouseEntered();
    emit mouseEnteredWithButtonID(mId);
}

void HVPushButton::leaveEvent(QEvent* event)
{
    if (!mMouseEnabled)
        return;
    repaint();
    emit mouseLeft();
    emit mouseLeftWithButtonID(mId);
}

void HVPushButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void HVPushButton::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPixmap look(size());
    look.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the text engine gets the pixmap, since a paint
        // device takes one active painter at a time.
        QPainter painter(&look);
        painter.setFont(font());
        drawButton(painter);
    }
    drawEngineText(&look);
    QPainter(this).drawPixmap(0, 0, look);
}

void HVPushButton::drawBackground(QPainter& painter)
{
    // Stops when a background picture was tiled or when filling is switched off; what the face
    // leaves open then stays transparent in the composed pixmap.
    if (HVWidgetUtils::tileBackground(painter, this, rect()) || mNoBackgroundFill)
        return;
    const QColor parentColour = parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                                               : palette().color(backgroundRole());
    if (parentColour != QColor(Qt::black))
        painter.fillRect(rect(), parentColour);
}

const QPixmap& HVPushButton::currentFace() const
{
    // The order sets the priority: disabled beats checked or down, which beat hovering. A missing
    // hover picture falls back to the base face, while a missing disabled or down picture gives a
    // null one.
    if (!isEnabled())
        return mDisabledPixmap;
    if (isChecked() || isDown())
        return mDownPixmap;
    if (underMouse() && !mOverPixmap.isNull())
        return mOverPixmap;
    return mPixmap;
}

void HVPushButton::drawButton(QPainter& painter)
{
    drawBackground(painter);
    const QPixmap& face = currentFace();
    if (!face.isNull()) {
        // The shift stays in force, so the icon and a label drawn by Qt move along with the face.
        painter.translate(mPixmapOffset);
        painter.drawPixmap(0, 0, face);
        if (!mIconPixmap.isNull() && mIconShown)
            painter.drawPixmap(0, 0, mIconPixmap);
    }
    drawLabelText(painter);
}

void HVPushButton::drawLabelText(QPainter& painter)
{
    if (mUseTextEngine || mText.isEmpty())
        return;
    painter.drawText(rect(), hvQtTextFlags(mTextAlignment), mText);
}

QRect HVPushButton::labelRect() const
{
    // On a button of 100 by 30 without a text offset, a left-aligned label gets x 2, y 2 and a
    // size of 100 by 28, which ends at the button's lower edge.
    QRect target(mTextOffset, QSize(width(), height() - 2));
    target.translate(mTextAlignment & kTextAlignLeft ? 2 : 0, 2);
    return target;
}

int HVPushButton::labelPointSize() const
{
    // The columns of the label's rectangle on the button and its face.
    QRect room = labelRect();
    // QRect's right edge is inclusive, hence the -1. A label over columns 2 to 101 on a button 100
    // wide is cut to 99; a face 80 wide at offset 10 narrows it to columns 10 to 89.
    room.setLeft(std::max(room.left(), 0));
    room.setRight(std::min(room.right(), width() - 1));
    if (!mPixmap.isNull()) {
        room.setLeft(std::max(room.left(), mPixmapOffset.x()));
        room.setRight(std::min(room.right(), mPixmapOffset.x() + mPixmap.width() - 1));
    }
    return HVTextEngine::instance()->fittedPointSize(mText, mFontSize, mFontFace, mTextAlignment, room);
}

void HVPushButton::drawEngineText(QPaintDevice* device)
{
    if (!mUseTextEngine || mText.isEmpty())
        return;
    const QColor colour = isEnabled() ? mTextColor : mDisabledTextColor;
    HVTextEngine::instance()->drawText(mText, labelPointSize(), mFontFace, device, rect(), labelRect(), colour.rgba(),
                                       mTextAlignment, 0);
}

#include "moc_hvpushbutton.cpp"
