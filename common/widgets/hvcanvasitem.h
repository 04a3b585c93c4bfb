#pragma once

#include "common/kernel/hvlinkarea.h"

#include <QGraphicsItem>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGui/qrgb.h>

#include <memory>

class HVCanvasContainer;
class HVDataSource;
class QMouseEvent;
class QPaintDevice;

// Everything drawn on a canvas: an item of one canvas container, usually made
// by a data source for one of its elements. It has a place in a layout,
// follows the container's scale, renders into a cached picture that is
// redrawn only when invalidated, is selected and hovered by the mouse and has
// clickable link areas (relative to its top-left corner). Positions are
// canvas coordinates; the item's own coordinates start at its position.
class HVCanvasItem : public QGraphicsItem
{
public:
    static constexpr int kRtti = 1001;

    // A line the item wrote on its picture with the text engine: the text
    // at its size and face, aligned with the flags in its place (in the
    // picture's coordinates).
    struct WrittenText {
        QString text;
        int pointSize = 0;
        int fontId = 0;
        int flags = 0;
        QRect place;
    };

    HVCanvasItem(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);
    ~HVCanvasItem() override;

    // QGraphicsItem: our own type numbers above Qt's user type.
    int type() const override { return UserType + rtti(); }
    virtual int rtti() const { return kRtti; }
    QRectF boundingRect() const override;
    // Renders into the cache when needed and draws it; nothing while not
    // drawable, rendering or waiting to be deleted.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Follows the container's scale: the base size times the scale, width
    // and height swapped for rotations of 90, 270 and -90.
    virtual void rescale();
    virtual void updateScale();
    // Moves the item to the layout position.
    virtual void placeAt(int layoutIndex, int x, int y, int z);
    virtual void afterPlace() {}
    virtual void afterRescale() {}
    virtual void aboutToBeRemoved() {}
    virtual bool isHittable() const { return true; }
    virtual int getHeight(int layoutIndex = 0) const;
    virtual int getWidth(int layoutIndex = 0) const;
    virtual QRect getRect(int layoutIndex = 0) const;
    virtual QString getText() const { return QString(); }
    // A copy of the cache; null before the first render.
    virtual QPixmap getPixmap() const;
    // Asks the container to redraw the item's rectangle.
    virtual void repaint();
    virtual void invalidate();
    virtual void setPendingDelete(bool pending) { mPendingDelete = pending; }
    virtual void setRendering(bool rendering) { mRendering = rendering; }
    virtual bool isPendingDelete() const { return mPendingDelete; }
    virtual bool isRendering() const { return mRendering; }
    virtual int getY() const;
    virtual int getX() const;
    // One past the last pixel.
    virtual int getBottom() const;
    virtual int getRight() const;
    virtual void mouseMove(QMouseEvent* event);
    virtual void mousePress(QMouseEvent* event);
    virtual void mouseRelease(QMouseEvent* event);
    virtual void hoverEnter();
    virtual void hoverLeave();
    // Paints into the cache and marks the item rendered; the base draws
    // nothing.
    virtual void render() {}
    // The container's scale, 1 without a container.
    virtual float getScale() const;
    virtual QSize baseSize() const = 0;
    virtual void setSelected(bool selected);
    virtual void setFocused(bool focused);

    QPoint getCentre() const;
    QRect getViewportRect() const;
    // 250 by 10 pixel rectangles in viewport coordinates beside the
    // rectangle of the item's layout, level with its top.
    QRect getRightLabelRect() const;
    QRect getLeftLabelRect() const;

    // The size the item occupies on the canvas.
    void setItemSize(int width, int height);
    void setRotation(int degrees);
    int getRotation() const { return mRotation; }
    int rotation() const { return mRotation; }
    void setDrawable(bool drawable) { mDrawable = drawable; }
    bool isDrawable() const { return mDrawable; }
    void setTipIndex(int tipIndex) { mTipIndex = tipIndex; }
    int getTipIndex() const { return mTipIndex; }
    int getElementIndex() const { return mElementIndex; }
    HVDataSource* getDataSource() const { return mDataSource; }
    HVCanvasContainer* getContainer() const { return mContainer; }
    int layoutIndex() const { return mLayoutIndex; }
    bool isPlaced() const { return mPlaced; }
    bool isSelected() const { return mState & kSelectedBit; }
    bool isFocused() const { return mState & kFocusedBit; }
    bool isRendered() const { return mRendered; }
    const QList<HVLinkArea>& linkAreas() const { return mLinkAreas; }
    // The lines written on the item's picture since it was last cleared.
    const QList<WrittenText>& writtenTexts() const { return mWrittenTexts; }

protected:
    // Watches the item while it emits signals of its container: a receiver
    // may delete the item (a click that rebuilds the canvas), and what the
    // emitter does after the emission must then read nothing of it.
    class DeletionWatch
    {
    public:
        explicit DeletionWatch(HVCanvasItem& item);
        ~DeletionWatch();
        DeletionWatch(const DeletionWatch&) = delete;
        DeletionWatch& operator=(const DeletionWatch&) = delete;
        bool deleted() const { return mDeleted; }

    private:
        friend class HVCanvasItem;
        HVCanvasItem* mItem;
        DeletionWatch* mOuter;
        bool mDeleted = false;
    };

    void setRendered(bool rendered) { mRendered = rendered; }
    // The cache, made when missing, for render to paint into.
    QPixmap& cache();
    bool hasCache() const { return mCache != nullptr; }
    // Renders, catching an assertion at the boundary of the paint pass.
    void renderGuarded();
    void setCache(const QPixmap& pixmap);
    void setLinkAreas(const QList<HVLinkArea>& areas) { mLinkAreas = areas; }
    // Writes the line on the picture in the colour and keeps it among the
    // written texts.
    void writeText(QPaintDevice& picture, const WrittenText& line, QRgb colour);
    void clearWrittenTexts() { mWrittenTexts.clear(); }

private:
    static constexpr int kSelectedBit = 0x1;
    static constexpr int kFocusedBit = 0x2;
    static constexpr int kLeftPressed = 0x1;
    static constexpr int kRightPressed = 0x2;

    // The first link area holding the canvas point, or null.
    const HVLinkArea* linkAreaAt(const QPointF& canvasPoint) const;
    // A canvas rectangle in viewport coordinates of the container's view.
    QRect toViewport(const QRect& rect) const;
    // The area moved to the item's position, in viewport coordinates.
    QRect viewportArea(const HVLinkArea& area) const;
    void setLinkCursor(bool on);
    // Deletes the item after the paint pass that found it waiting: the
    // scene goes on using the items of its pass after their paint returns,
    // so an item deleted inside its own paint would be read freed.
    void deleteAfterPaint();

    int mElementIndex;
    int mTipIndex = -1;
    HVDataSource* mDataSource;
    HVCanvasContainer* mContainer;
    bool mRendered = false;
    float mLastScale = 0;
    int mRotation = 0;
    std::unique_ptr<QPixmap> mCache;
    int mLayoutIndex = 0;
    bool mDrawable = true;
    bool mPendingDelete = false;
    bool mRendering = false;
    bool mPlaced = false;
    int mPressedButtons = 0;
    int mState = 0;
    QList<HVLinkArea> mLinkAreas;
    QList<WrittenText> mWrittenTexts;
    bool mLinkCursor = false;
    QSize mSize;
    DeletionWatch* mDeletionWatch = nullptr;
};
