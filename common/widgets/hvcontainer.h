#pragma once

#include "common/kernel/hvdatasource.h"

#include <QCursor>
#include <QFrame>
#include <QPoint>
#include <QPointer>

class QLabel;
class QMouseEvent;

// The base of the widgets in which a data source shows its elements (table
// and canvas containers): the element signals its data source passes on to
// the screens, and the mouse-driven drag and drop of elements between the
// containers of one top-level window. A left press arms a drag; once the
// start time has passed or the pointer has moved far enough, the element (or,
// where allowed, the background) is dragged with a floating picture and
// override cursors until the left button goes up. The data source answers
// what may be dragged and dropped; the outcome is a signal. The first
// argument of the element signals is always the element id (-1: none).
class HVContainer : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;
    ~HVContainer() override;

    // The data source whose elements the container shows; null when none or
    // once it is destroyed. Subclasses extend the setter to link the source
    // to their view.
    HVDataSource* dataSource() const { return mDataSource; }
    virtual void setDataSource(HVDataSource* dataSource) { mDataSource = dataSource; }
    // Forgets the data source without telling it: it calls this while it is
    // destroyed.
    void clearDataSource() { mDataSource = nullptr; }
    // Has the data source fill this container again, or drop what it built
    // for it.
    virtual void rebuild() = 0;
    virtual void clearContents() = 0;
    // The element under the point, -1 for none.
    virtual int dropElementAt(const QPoint& point) const { return -1; }
    // The offset from the point to the element's top-left corner.
    virtual QPoint elementOffset(int element, const QPoint& point) const { return QPoint(0, 0); }
    virtual QCursor dragAcceptCursor(int element) const;
    virtual QCursor dragRefuseCursor(int element) const;
    // Whether the element pressed at the point may be dragged out; without a
    // data source, yes.
    virtual bool canDrag(int element, const QPoint& pressPoint) const;
    virtual bool canDragBackground(int element, const QPoint& pressPoint) const;
    // Whether the element dragged out of the source may drop here: the index
    // becomes the element under the point and the data source answers;
    // without a data source, no.
    virtual bool acceptDrop(int element, HVContainer* source, const QPoint& point, int* index);
    // Begins an element or a background drag of the pressed element.
    virtual void startDrag();

    void setDragEnabled(bool enabled) { mDragEnabled = enabled; }
    void setDropEnabled(bool enabled) { mDropEnabled = enabled; }
    void setBackgroundDragEnabled(bool enabled) { mBackgroundDragEnabled = enabled; }
    bool isDragging() const { return mDragging; }
    bool isBackgroundDragging() const { return mBackgroundDragging; }
    // The screen or window that uses the container; not consulted here.
    void setOwner(QObject* owner) { mOwner = owner; }
    QObject* owner() const { return mOwner; }

    // The drag's pointer tracking, called by the widget that receives the
    // pointer moves (the canvas view's viewport, the table's viewport).
    void handleMouseMove(QMouseEvent* event);
    // The visible container of this one's window under the global point
    // that comes last in the window's object tree; null for none.
    HVContainer* containerAt(const QPoint& globalPoint) const;

signals:
    void elementSelected(int element);
    void elementSelected(int element, const QPoint& point);
    void defaultSelected();
    void defaultSelected(const QPoint& point);
    void elementExecuted(int element);
    void elementExecuted(int element, const QPoint& point);
    void defaultExecuted();
    void defaultExecuted(const QPoint& point);
    void elementRequestedContextMenu(int element, const QPoint& point);
    void defaultRequestedContextMenu(const QPoint& point);
    // The pointer rests on the element; -1 when it left the container.
    void elementFocused(int element);
    void dragStarted(int element, HVContainer* source, const QPoint& pressPoint);
    // The drop index, the global drop position and the button state before
    // the release in our numbers (left 0x1, Shift 0x100, Control 0x200, Alt
    // 0x400).
    void dragAndDropCompleted(int element, HVContainer* source, HVContainer* target, int index,
                              const QPoint& globalPoint, int buttonState);
    void dragAndDropCancelled(int element, HVContainer* source, const QPoint& globalPoint);
    void backgroundDragStarted(HVContainer* container, const QPoint& pressPoint);
    // The movement since the last reported position.
    void backgroundDragMove(HVContainer* container, const QPoint& delta);
    void backgroundDragCompleted(HVContainer* container, const QPoint& endPoint);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The press and release handling, for subclasses whose child takes the
    // events; the positions are this widget's.
    void handleMousePress(QMouseEvent* event);
    void handleMouseRelease(QMouseEvent* event);

private:
    void stopDragTimer();
    // Ends an element drag or a background drag that runs.
    void endDrag();
    // Forgets the element, the press point, the hot spot and the picture.
    void resetDrag();
    void discardDragLabel();
    void showDragCursor(bool accepted);
    // The container under the global point that accepts the element there,
    // with the drop index; null for none.
    HVContainer* acceptingTarget(const QPoint& globalPoint, int* index);

    QPointer<HVDataSource> mDataSource;
    QPointer<QLabel> mDragLabel;
    QPointer<QObject> mOwner;
    QPoint mPressPoint;
    QPoint mHotSpot;
    int mDragTimer = 0;
    int mDragElement = -1;
    bool mDragging = false;
    bool mBackgroundDragging = false;
    bool mDragEnabled = true;
    bool mDropEnabled = true;
    bool mBackgroundDragEnabled = false;
    bool mLastAccepted = false;
    bool mCursorShown = false;
    // An override cursor of ours is on the application's stack.
    bool mCursorPushed = false;
};
