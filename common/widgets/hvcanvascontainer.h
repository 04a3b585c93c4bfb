#pragma once

#include "common/kernel/hvdatasource.h"

#include "common/widgets/hvcontainer.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class HVCanvas;
class HVCanvasItem;
class HVCanvasToolTip;
class HVCanvasView;

// The widget in which sprites stand: it owns the canvas and its view, holds
// the scale the sprites are drawn at and the parameters of its data source's
// layouts, batches the repaints of one pass of the event loop into one canvas
// update, turns clicks on items into element signals, reports an element as
// focused once the pointer has rested on it for 250 ms and carries the link
// and button signals of its items (the first argument the item's element
// index).
class HVCanvasContainer : public HVContainer
{
    Q_OBJECT

public:
    // How long the pointer rests on an element before it counts as focused.
    static constexpr int kHoverMilliseconds = 250;

    explicit HVCanvasContainer(QWidget* parent);
    ~HVCanvasContainer() override;

    // Creates the canvas (512 by 100) and its view.
    virtual void buildCanvas();

    HVCanvas* getCanvas() const { return mCanvas; }
    HVCanvasView* getCanvasView() const { return mView; }
    // The tool tip of the view's viewport, made with the canvas.
    HVCanvasToolTip* toolTip() const { return mToolTip.get(); }

    // The named picture of the kind as the canvas background, or its second
    // layer; a colour in place of a background picture.
    void setBackground(const QString& name, int kind);
    void setBackgroundLayer(const QString& name, int kind);
    void setBackgroundColor(const QColor& colour);
    // A picture behind the sprites, centred in the view when asked; the last
    // argument has no effect.
    void setBackdrop(const QString& name, bool centred, bool flag);
    // Scroll bar modes: 0 automatic, 1 always off, 2 always on.
    void setHScrollBarMode(int mode);
    void setVScrollBarMode(int mode);

    // Sets the scale, nothing else. There is no base scale beside it, nor
    // fit-width and fit-height flags: nothing reads the one, and the game
    // container's rescale comes out the same whatever the others say.
    void setScale(float scale);
    float getScale() const { return mScale; }
    // A real change of scale rescales the sprites.
    void changeScale(float scale);

    // The former data source releases its sprites; the new one is set up and
    // lays out again whenever the canvas is resized.
    void setDataSource(HVDataSource* dataSource) override;
    // The element under a point of this widget: a press or a drop reaches
    // the container at its own coordinates, where the view's viewport may
    // stand below a frame or off centre, so the point is taken into the
    // viewport before the items there are asked.
    int dropElementAt(const QPoint& point) const override;
    // No drag before the canvas has its view.
    bool canDrag(int element, const QPoint& pressPoint) const override
    {
        return mView && HVContainer::canDrag(element, pressPoint);
    }
    // The data source fills the canvas again, or releases it.
    void rebuild() override;
    // The data source deletes the sprites and forgets the canvas.
    void clearContents() override;
    void refresh();

    // What the data source's layouts read; the alignment in our flag numbers
    // (right 0x2, bottom 0x20, vertical centre 0x40).
    int getLayoutStrategy() const { return mLayoutStrategy; }
    void setLayoutStrategy(int strategy) { mLayoutStrategy = strategy; }
    QPoint getMargin() const { return mMargin; }
    void setMargin(const QPoint& margin) { mMargin = margin; }
    QPoint getSpacing() const { return mSpacing; }
    void setSpacing(const QPoint& spacing) { mSpacing = spacing; }
    int getLayoutAlignment() const { return mLayoutAlignment; }
    void setLayoutAlignment(int alignment) { mLayoutAlignment = alignment; }
    QSize viewportSize() const;
    int visibleWidth() const;
    int visibleHeight() const;
    // A minimum size the view grows the canvas to.
    void setCanvasSize(int width, int height);
    void setHoverTips(bool hoverTips) { mHoverTips = hoverTips; }

    // The element of the topmost hittable item at the viewport point, or -1.
    int elementAt(const QPoint& viewportPoint) const;
    // The element's sprite's top-left corner in viewport coordinates minus
    // the point; (0, 0) without a sprite.
    QPoint elementOffset(int element, const QPoint& viewportPoint) const override;

    // Marks the rectangle of the canvas changed and schedules one update.
    void invalidateRect(const QRect& rect);
    void scheduleUpdate();

public slots:
    // Updates the changed parts of the canvas once when an update is due.
    void performUpdate();
    // The data source rescales its sprites.
    virtual void updateScale();
    // Repaints now and once more after this pass of the event loop.
    virtual void handleResize();
    void receivedClick(HVCanvasItem* item, const QPoint& point);
    void receivedDefaultClick(const QPoint& point);
    void receivedDoubleClick(HVCanvasItem* item, const QPoint& point);
    void receivedDefaultDoubleClick(const QPoint& point);
    void receivedContextMenuRequest(HVCanvasItem* item, const QPoint& point);
    void receivedDefaultContextMenuRequest(const QPoint& point);
    // Restarts the hover timer for the item's element; another element than
    // the hovered one hides the tip shown.
    void receivedFocusChange(HVCanvasItem* item, const QPoint& point);
    void handleLinkClicked(int element, const QString& target, const QRect& area);
    void handleLinkPressed(int element, const QString& target, const QRect& area);
    void handleLinkReleased(int element, const QString& target, const QRect& area);
    // Scrolling hides the tip shown.
    void handleContentsMoving();

signals:
    void resized();
    // One batched update went to the canvas.
    void canvasUpdated();
    // The canvas advanced its items one frame.
    void canvasAdvanced();
    void buttonClicked(int element, int button);
    void buttonClickedWithButtonState(int element, int button, int state);
    void buttonPressed(int element, int button);
    void buttonReleased(int element, int button);
    void buttonToggled(int element, int button, bool on);
    void linkPressed(int element, const QString& target, const QRect& area);
    void linkReleased(int element, const QString& target, const QRect& area);
    void linkClicked(int element, const QString& target, const QRect& area);
    void linkClicked(int element, const QString& target);

protected:
    void timerEvent(QTimerEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setViewportErase(const QBrush& brush);
    void stopHoverTimer();
    void hideShownTip();
    // Whether a release of the left button is a click: none during a drag.
    bool takesClicks() const;

    HVCanvas* mCanvas = nullptr;
    HVCanvasView* mView = nullptr;
    float mScale = 0;
    QPoint mSpacing{-1, -1};
    QPoint mMargin{-1, -1};
    int mLayoutStrategy = 0;
    // Our alignment numbers: left 0x1 and top 0x10.
    int mLayoutAlignment = 0x11;
    bool mUpdatePending = false;
    QList<QRect> mChangedRects;
    bool mHoverTips = true;
    int mHoveredElement = -1;
    int mHoverTimerId = 0;
    std::unique_ptr<HVCanvasToolTip> mToolTip;
};
