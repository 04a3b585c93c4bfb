/*
 * Runs a mouse drag as a small state machine. A nonzero mDragTimer means a press is waiting to
 * become a drag, and mDragging or mBackgroundDragging tells which kind is running. startDrag makes
 * the transition, called from timerEvent or handleMouseMove, whichever comes first. endDrag clears
 * the running state and the override cursor, while resetDrag forgets the element, so handlers that
 * report an element copy it before resetting. mCursorPushed matches each pushed override cursor
 * with one restore.
 */
#include "common/widgets/hvcontainer.h"

#include "common/kernel/hvbuttonstate.h"
#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvsoundservice.h"
#include "common/widgets/hveventguard.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimerEvent>

HVContainer::~HVContainer()
{
    // The picture is a child of the top-level window, not of this container, so it would outlive
    // it. The QPointer is null if the window has already destroyed it.
    if (mDragLabel)
        delete mDragLabel.data();
    // The override cursor stack belongs to the application; a cursor left on it would stay after
    // the container is gone.
    if (mCursorPushed)
        QApplication::restoreOverrideCursor();
}

QCursor HVContainer::dragAcceptCursor(int element) const
{
    HVDataSource* dataSource = mDataSource;
    return dataSource ? dataSource->dragAcceptCursor(element) : QCursor(Qt::ArrowCursor);
}

QCursor HVContainer::dragRefuseCursor(int element) const
{
    HVDataSource* dataSource = mDataSource;
    return dataSource ? dataSource->dragRefuseCursor(element) : QCursor(Qt::ForbiddenCursor);
}

bool HVContainer::canDrag(int element, const QPoint& pressPoint) const
{
    if (!mDragEnabled)
        return false;
    HVDataSource* dataSource = mDataSource;
    // The data source takes a mutable container, hence the cast in this const method.
    return !dataSource || dataSource->canDrag(element, const_cast<HVContainer*>(this), 0);
}

bool HVContainer::canDragBackground(int element, const QPoint& pressPoint) const
{
    if (!mBackgroundDragEnabled)
        return false;
    HVDataSource* dataSource = mDataSource;
    return !dataSource || dataSource->canDropOnEmpty(element, const_cast<HVContainer*>(this), 0);
}

bool HVContainer::acceptDrop(int element, HVContainer* source, const QPoint& point, int* index)
{
    // Refuses without writing the index. Past this point the index is written even when the data
    // source refuses, and the data source gets the pointer and may change it.
    if (!mDropEnabled)
        return false;
    *index = dropElementAt(point);
    HVDataSource* dataSource = mDataSource;
    return dataSource && dataSource->acceptDrop(element, this, source, point, index);
}

void HVContainer::startDrag()
{
    // A Qt timer keeps firing until killed, and while mDragTimer is set handleMouseMove would call
    // startDrag again instead of following the drag.
    stopDragTimer();
    if (!canDrag(mDragElement, mPressPoint)) {
        if (canDragBackground(mDragElement, mPressPoint)) {
            mDragElement = 0;
            mBackgroundDragging = true;
            QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
            mCursorPushed = true;
            emit backgroundDragStarted(this, mPressPoint);
        } else {
            // Nothing is dragged; element 0 stays remembered, and a press of
            // another button cancels it.
            mDragElement = 0;
            mPressPoint = QPoint(0, 0);
        }
        return;
    }
    mDragging = true;
    discardDragLabel();
    HVSoundService::instance()->playSound(HVSoundService::kCardPickup, false);
    HVDataSource* dataSource = mDataSource;
    // True only with a data source, which is why the pointer is used unchecked under this
    // condition below.
    const bool showsLabel = dataSource && dataSource->showsDragLabelFor(mDragElement);
    if (showsLabel) {
        mDragLabel = new QLabel(window(), Qt::Window | Qt::CustomizeWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint |
                                              Qt::FramelessWindowHint);
        dataSource->setupDrag(mDragElement, mDragLabel);
    }
    // The offset from the pointer to the picture's corner, kept for the whole drag. A press at
    // global (200, 150) with an offset of (-12, -20) puts the picture at (188, 130), and later
    // moves add the same offset.
    mHotSpot = dataSource ? dataSource->dragOffset(mDragElement, mPressPoint) : QPoint(0, 0);
    if (showsLabel) {
        mDragLabel->move(mapToGlobal(mPressPoint) + mHotSpot);
        mDragLabel->show();
    }
    // Makes the first move set a cursor even when its answer equals the mLastAccepted left over
    // from an earlier drag.
    mCursorShown = false;
    emit dragStarted(mDragElement, this, mPressPoint);
}

void HVContainer::timerEvent(QTimerEvent* event)
{
    if (mDragTimer != 0 && event->timerId() == mDragTimer)
        startDrag();
    else
        QFrame::timerEvent(event);
}

void HVContainer::mousePressEvent(QMouseEvent* event)
{
    handleMousePress(event);
}

void HVContainer::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    const HVEventGuard alive(this, event);
    handleMouseRelease(event);
}

void HVContainer::handleMousePress(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() != Qt::LeftButton) {
        if (mBackgroundDragging) {
            endDrag();
            emit backgroundDragCompleted(this, mapFromGlobal(global));
        } else if (mDragElement != -1) {
            const int element = mDragElement;
            stopDragTimer();
            endDrag();
            resetDrag();
            emit dragAndDropCancelled(element, this, global);
        }
        return;
    }
    // A press is already waiting; its point and element are kept.
    if (mDragTimer != 0)
        return;
    const QPoint point = event->position().toPoint();
    const int element = dropElementAt(point);
    // A press on no element matters only where the background may be dragged.
    if (element == -1 && !mBackgroundDragEnabled)
        return;
    mDragTimer = startTimer(QApplication::startDragTime());
    mPressPoint = point;
    mDragElement = element;
}

void HVContainer::handleMouseMove(QMouseEvent* event)
{
    // On a move, button() is always NoButton; the held buttons are in buttons().
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The event may come from a child such as a viewport, so its own position is not in this
    // widget's coordinates; the global one is mapped back where needed.
    const QPoint global = event->globalPosition().toPoint();
    if (mDragTimer != 0) {
        // The distance is horizontal plus vertical and must be exceeded: with a limit of 10, a
        // move by (5, 5) is not enough and one by (6, 5) is.
        if ((mPressPoint - mapFromGlobal(global)).manhattanLength() > QApplication::startDragDistance())
            startDrag();
    } else if (mBackgroundDragging) {
        const QPoint point = mapFromGlobal(global);
        emit backgroundDragMove(this, point - mPressPoint);
        // Moving the reference point makes each signal carry one step and not the total: x going
        // from 50 to 60 to 75 reports 10, then 15.
        mPressPoint = point;
    } else if (mDragging) {
        int index = 0;
        const bool accepted = acceptingTarget(global, &index) != nullptr;
        // The cursor is replaced only when the answer changes, not on each move.
        if (accepted != mLastAccepted || !mCursorShown)
            showDragCursor(accepted);
        mLastAccepted = accepted;
        if (mDragLabel)
            mDragLabel->move(global + mHotSpot);
    }
}

void HVContainer::handleMouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (mDragTimer != 0) {
        // A click: the element stays remembered until the next press.
        stopDragTimer();
        return;
    }
    if (mBackgroundDragging) {
        endDrag();
        resetDrag();
        emit backgroundDragCompleted(this, mapFromGlobal(global));
    } else if (mDragging) {
        endDrag();
        const int element = mDragElement;
        int index = 0;
        // Must come before resetDrag, since acceptingTarget offers mDragElement to the target.
        HVContainer* target = acceptingTarget(global, &index);
        const int buttonState = hvButtonState(*event);
        // The drag state is cleared before the signals below, so their receivers find the
        // container idle.
        resetDrag();
        if (target) {
            HVSoundService::instance()->playSound(HVSoundService::kCardDrop, false);
            emit dragAndDropCompleted(element, this, target, index, global, buttonState);
        } else {
            emit dragAndDropCancelled(element, this, global);
        }
    }
}

HVContainer* HVContainer::containerAt(const QPoint& globalPoint) const
{
    QWidget* top = window();
    // findChildren leaves out the window itself, so it is added in front. Parents are listed
    // before their children, and with the last match winning, a nested container is preferred to
    // the one around it.
    QList<HVContainer*> candidates = top->findChildren<HVContainer*>();
    if (auto* topContainer = qobject_cast<HVContainer*>(top))
        candidates.prepend(topContainer);
    HVContainer* found = nullptr;
    for (HVContainer* each : candidates)
        if (!each->isHidden() && QRect(each->mapToGlobal(QPoint(0, 0)), each->size()).contains(globalPoint))
            found = each;
    return found;
}

HVContainer* HVContainer::acceptingTarget(const QPoint& globalPoint, int* index)
{
    // The target may be this container itself; it is then asked like any other.
    HVContainer* target = containerAt(globalPoint);
    if (target && target->acceptDrop(mDragElement, this, target->mapFromGlobal(globalPoint), index))
        return target;
    return nullptr;
}

void HVContainer::showDragCursor(bool accepted)
{
    mCursorShown = true;
    const QCursor cursor = accepted ? dragAcceptCursor(mDragElement) : dragRefuseCursor(mDragElement);
    // Restoring the previous cursor first keeps at most one of this container's cursors on the
    // stack, which endDrag's single restore relies on.
    if (mCursorPushed)
        QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(cursor);
    mCursorPushed = true;
}

void HVContainer::stopDragTimer()
{
    if (mDragTimer != 0)
        killTimer(mDragTimer);
    mDragTimer = 0;
}

void HVContainer::endDrag()
{
    // The element, press point and picture are left in place, because the release handler still
    // needs the element to find the target.
    mDragging = false;
    mBackgroundDragging = false;
    if (mCursorPushed)
        QApplication::restoreOverrideCursor();
    mCursorPushed = false;
}

void HVContainer::resetDrag()
{
    mDragElement = -1;
    mPressPoint = QPoint(0, 0);
    mHotSpot = QPoint(0, 0);
    discardDragLabel();
}

void HVContainer::discardDragLabel()
{
    if (!mDragLabel)
        return;
    // deleteLater() waits for the event loop, so the picture is hidden now, and the pointer is
    // cleared because it would stay set until the deletion.
    mDragLabel->hide();
    mDragLabel->deleteLater();
    mDragLabel = nullptr;
}

#include "moc_hvcontainer.cpp"
