#pragma once

#include <QGraphicsView>
#include <QPoint>

class HVCanvas;
class HVCanvasContainer;
class HVCanvasItem;
class HVPixmapSprite;

// The scrolling view of a canvas container. It turns mouse, wheel and
// context-menu events of its viewport into calls of the items under the
// pointer (with canvas positions) and into signals with global positions;
// handled mouse events go on to the container too. With auto-resize on (the
// default) it keeps the canvas at least as large as its viewport and as the
// minimum canvas size its container asks for; a fixed canvas width or height
// takes the minimum alone and fixes the view to it.
class HVCanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    HVCanvasView(HVCanvas* canvas, QWidget* parent);

    void setContainer(HVCanvasContainer* container) { mContainer = container; }
    HVCanvasContainer* container() const { return mContainer; }

    void setMinimumCanvasSize(int width, int height);
    QSize minimumCanvasSize() const { return QSize(mMinimumWidth, mMinimumHeight); }
    void setAutoResize(bool autoResize) { mAutoResize = autoResize; }
    void setFixedCanvasWidth(bool fixed) { mFixedWidth = fixed; }
    void setFixedCanvasHeight(bool fixed) { mFixedHeight = fixed; }
    void setWheelAsSignal(bool asSignal) { mWheelAsSignal = asSignal; }
    void resizeCanvas();

    // The topmost hittable canvas item, or button sprite, at the canvas
    // point.
    HVCanvasItem* itemAt(const QPointF& canvasPoint) const;
    HVCanvasItem* buttonAt(const QPointF& canvasPoint) const;
    // A picture (general kind) behind everything, moved to the middle of the
    // view after each resize when centred.
    void setBackdrop(const QString& name, bool centred);
    HVPixmapSprite* backdrop() const { return mBackdrop; }
    // Scroll bar press bits: 0x1 the vertical bar, 0x10 the horizontal one.
    int scrollBarState() const { return mScrollBarState; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A deleted item is never sent an event.
    void forgetItem(const HVCanvasItem* item);
    void forgetButton(const HVCanvasItem* button);

signals:
    void canvasItemClicked(HVCanvasItem* item, const QPoint& globalPoint);
    void defaultClicked(const QPoint& globalPoint);
    void canvasItemDoubleClicked(HVCanvasItem* item, const QPoint& globalPoint);
    void defaultDoubleClicked(const QPoint& globalPoint);
    void canvasItemContextMenuRequested(HVCanvasItem* item, const QPoint& globalPoint);
    void defaultContextMenuRequested(const QPoint& globalPoint);
    void canvasItemFocused(HVCanvasItem* item, const QPoint& globalPoint);
    void wheelRolled(int delta);
    void scrollBarChanged(int state);
    void scrollBarChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The event at its canvas position, for the items.
    QMouseEvent canvasEvent(const QMouseEvent& event) const;

    void centreBackdrop();

    int mMinimumWidth = -1;
    int mMinimumHeight = -1;
    HVCanvasContainer* mContainer = nullptr;
    // Owned by the canvas.
    HVPixmapSprite* mBackdrop = nullptr;
    bool mCentreBackdrop = false;
    HVCanvasItem* mHoveredButton = nullptr;
    HVCanvasItem* mPressedButton = nullptr;
    HVCanvasItem* mHoveredItem = nullptr;
    HVCanvasItem* mPressedItem = nullptr;
    // Releases before this moment (ms since the epoch) end a double click.
    qint64 mSuppressClicksUntil = 0;
    int mScrollBarState = 0;
    bool mAutoResize = true;
    bool mFixedWidth = false;
    bool mFixedHeight = false;
    bool mWheelAsSignal = false;
};
