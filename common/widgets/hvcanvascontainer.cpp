/*
 * Joins a data source's sprites to a canvas and the view that shows it. Mouse reports arrive from
 * the view as items and leave as signals that carry element indexes, while link signals are also
 * passed to the data source. Changed rectangles collect until one queued update repaints them. The
 * canvas and view exist only after buildCanvas(), so the methods that use them check for null
 * first.
 */
#include "common/widgets/hvcanvascontainer.h"

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvastooltip.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvcanvasview.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimerEvent>
#include <QTimer>

HVCanvasContainer::HVCanvasContainer(QWidget* parent) : HVContainer(parent)
{
}

HVCanvasContainer::~HVCanvasContainer()
{
    mToolTip.reset();
    // The items go while the container and its view are whole. Without a
    // canvas the data source's sprites are on none, and it gives them up.
    if (!mCanvas && dataSource() && dataSource()->getCanvasContainer() == this)
        dataSource()->releaseCanvas();
    // Deleting the scene deletes its items, and their destructors still call getCanvasView() and
    // forgetItem() through this container. Left to QWidget's destructor, which deletes the
    // children, this would happen after the members here are gone.
    delete mCanvas;
    mCanvas = nullptr;
}

// Has to run before sprites are constructed, since an item adds itself to the canvas only if
// getCanvas() already returns one.
void HVCanvasContainer::buildCanvas()
{
    mCanvas = new HVCanvas(this);
    // The names are built from the container's name at this moment, so a later setObjectName()
    // does not reach the canvas or the view.
    mCanvas->setObjectName(objectName() + "Canvas");
    mCanvas->setSceneRect(0, 0, 512, 100);
    mView = new HVCanvasView(mCanvas, this);
    mView->setObjectName(objectName() + "CanvasView");
    mView->setFrameShape(QFrame::NoFrame);
    mView->setContainer(this);
    if (HVStyle* style = HVStyle::instance())
        style->drawScrollBarTrack(mView);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mView);
    // The signal's rectangle is dropped. Through resized() a change of the scene rectangle reaches
    // the data source's performLayout(), which setDataSource() connects.
    connect(mCanvas, &QGraphicsScene::sceneRectChanged, this, &HVCanvasContainer::resized);
    connect(mCanvas, &HVCanvas::advanced, this, &HVCanvasContainer::canvasAdvanced);
    connect(mView, &HVCanvasView::canvasItemClicked, this, &HVCanvasContainer::receivedClick);
    connect(mView, &HVCanvasView::defaultClicked, this, &HVCanvasContainer::receivedDefaultClick);
    connect(mView, &HVCanvasView::canvasItemDoubleClicked, this, &HVCanvasContainer::receivedDoubleClick);
    connect(mView, &HVCanvasView::defaultDoubleClicked, this, &HVCanvasContainer::receivedDefaultDoubleClick);
    connect(mView, &HVCanvasView::canvasItemContextMenuRequested, this,
            &HVCanvasContainer::receivedContextMenuRequest);
    connect(mView, &HVCanvasView::defaultContextMenuRequested, this,
            &HVCanvasContainer::receivedDefaultContextMenuRequest);
    connect(mView, &HVCanvasView::canvasItemFocused, this, &HVCanvasContainer::receivedFocusChange);
    // Items emit linkClicked() in both its forms for one click. Connecting the three-argument form
    // alone lets the data source hear of it once.
    connect(this, qOverload<int, const QString&, const QRect&>(&HVCanvasContainer::linkClicked), this,
            &HVCanvasContainer::handleLinkClicked);
    connect(this, &HVCanvasContainer::linkPressed, this, &HVCanvasContainer::handleLinkPressed);
    connect(this, &HVCanvasContainer::linkReleased, this, &HVCanvasContainer::handleLinkReleased);
    for (QScrollBar* bar : {mView->horizontalScrollBar(), mView->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &HVCanvasContainer::handleContentsMoving);
    mToolTip = std::make_unique<HVCanvasToolTip>(mView);
}

void HVCanvasContainer::handleContentsMoving()
{
    if (mToolTip)
        hideShownTip();
}

void HVCanvasContainer::hideShownTip()
{
    // Only a tip that shows: the wake-up of the next one goes on.
    if (HVTipManager* manager = HVTipManager::existing(); manager && manager->isLabelShown())
        HVToolTip::hide();
}

void HVCanvasContainer::handleResize()
{
    update();
    QTimer::singleShot(0, this, qOverload<>(&QWidget::update));
}

bool HVCanvasContainer::takesClicks() const
{
    // The release that ends a drag is no click: neither that of an element
    // drag nor that of a drag of the background, which would otherwise
    // choose the empty space it ends on (the board's pan dropped its
    // selection).
    return !isDragging() && !isBackgroundDragging();
}

void HVCanvasContainer::receivedClick(HVCanvasItem* item, const QPoint& point)
{
    if (!item || !takesClicks())
        return;
    // The index is read before any signal goes out, because a receiver may delete the item.
    const int element = item->getElementIndex();
    // A receiver of the first signal may delete this container as well, and the second must then
    // not be emitted.
    const QPointer<HVCanvasContainer> alive(this);
    emit elementSelected(element);
    if (alive)
        emit elementSelected(element, point);
}

void HVCanvasContainer::receivedDefaultClick(const QPoint& point)
{
    if (!takesClicks())
        return;
    const QPointer<HVCanvasContainer> alive(this);
    emit defaultSelected();
    if (alive)
        emit defaultSelected(point);
}

void HVCanvasContainer::receivedDoubleClick(HVCanvasItem* item, const QPoint& point)
{
    if (!item)
        return;
    const int element = item->getElementIndex();
    emit elementExecuted(element);
    emit elementExecuted(element, point);
}

void HVCanvasContainer::receivedDefaultDoubleClick(const QPoint& point)
{
    emit defaultExecuted();
    emit defaultExecuted(point);
}

void HVCanvasContainer::receivedContextMenuRequest(HVCanvasItem* item, const QPoint& point)
{
    if (item)
        emit elementRequestedContextMenu(item->getElementIndex(), point);
}

void HVCanvasContainer::receivedDefaultContextMenuRequest(const QPoint& point)
{
    emit defaultRequestedContextMenu(point);
}

void HVCanvasContainer::receivedFocusChange(HVCanvasItem* item, const QPoint& point)
{
    if (!item || !mHoverTips)
        return;
    // Moving within the same element leaves its tip up; only a change of element takes it down.
    if (item->getElementIndex() != mHoveredElement && mToolTip)
        hideShownTip();
    mHoveredElement = item->getElementIndex();
    // The old timer has to be killed before its id is overwritten. Otherwise it would keep ticking
    // with an id that timerEvent() no longer recognises. Each report thus starts the 250 ms
    // afresh.
    stopHoverTimer();
    mHoverTimerId = startTimer(kHoverMilliseconds);
}

void HVCanvasContainer::stopHoverTimer()
{
    if (mHoverTimerId)
        killTimer(mHoverTimerId);
    // Zero stands for no running timer; Qt does not hand out 0 as the id of a started one.
    mHoverTimerId = 0;
}

void HVCanvasContainer::timerEvent(QTimerEvent* event)
{
    // Timers started by the base classes arrive here too and are passed on.
    if (event->timerId() != mHoverTimerId) {
        HVContainer::timerEvent(event);
        return;
    }
    // startTimer() repeats until killed, so stopping it here makes the hover report come once per
    // rest of the pointer.
    stopHoverTimer();
    emit elementFocused(mHoveredElement);
}

void HVCanvasContainer::leaveEvent(QEvent* event)
{
    // Stopped first, so that no element is reported as focused after the -1 that says the pointer
    // is on none.
    stopHoverTimer();
    if (mHoverTips)
        emit elementFocused(-1);
    HVContainer::leaveEvent(event);
}

// Receives the container's own signal, so an item has to emit only once to reach both the data
// source and other receivers. The pressed and released handlers work the same way.
void HVCanvasContainer::handleLinkClicked(int element, const QString& target, const QRect& area)
{
    if (dataSource())
        dataSource()->linkClicked(element, target, area);
}

void HVCanvasContainer::handleLinkPressed(int element, const QString& target, const QRect& area)
{
    if (dataSource())
        dataSource()->linkPressed(element, target, area);
}

void HVCanvasContainer::handleLinkReleased(int element, const QString& target, const QRect& area)
{
    if (dataSource())
        dataSource()->linkReleased(element, target, area);
}

namespace {

// A mode other than 1 or 2 gives automatic bars, so 0 and 5 come out the same.
Qt::ScrollBarPolicy scrollBarPolicy(int mode)
{
    return mode == 1 ? Qt::ScrollBarAlwaysOff : mode == 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
}

} // namespace

void HVCanvasContainer::setBackground(const QString& name, int kind)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, kind, pixmap, this);
    if (mCanvas)
        mCanvas->setBackgroundPixmap(pixmap);
    setViewportErase(QBrush(pixmap));
}

void HVCanvasContainer::setBackgroundLayer(const QString& name, int kind)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, kind, pixmap, this);
    if (mCanvas)
        mCanvas->setBackgroundLayer(pixmap);
}

// The colour replaces the canvas's brush and with it a background picture set earlier; the second
// layer stays and is still tiled on top.
void HVCanvasContainer::setBackgroundColor(const QColor& colour)
{
    if (mCanvas)
        mCanvas->setBackgroundBrush(colour);
    setViewportErase(colour);
}

// The view's viewport is erased with the brush before the canvas draws. The
// view itself keeps no brush of its own: one would be painted in place of
// the canvas's background, and the canvas's second layer would never show.
void HVCanvasContainer::setViewportErase(const QBrush& brush)
{
    if (!mView)
        return;
    QWidget* viewport = mView->viewport();
    QPalette palette = viewport->palette();
    // The brush goes under the role the viewport uses for its background, as that is the one the
    // automatic fill paints with.
    palette.setBrush(viewport->backgroundRole(), brush);
    viewport->setPalette(palette);
    viewport->setAutoFillBackground(true);
}

void HVCanvasContainer::setBackdrop(const QString& name, bool centred, bool)
{
    if (mView)
        mView->setBackdrop(name, centred);
}

void HVCanvasContainer::setHScrollBarMode(int mode)
{
    if (mView)
        mView->setHorizontalScrollBarPolicy(scrollBarPolicy(mode));
}

void HVCanvasContainer::setVScrollBarMode(int mode)
{
    if (mView)
        mView->setVerticalScrollBarPolicy(scrollBarPolicy(mode));
}

// Going from 0.5 to 0.5005 is ignored, while 0.5 to 0.51 is stored and rescales the sprites. The
// scale starts at 0, so the first ordinary scale counts as a change.
void HVCanvasContainer::changeScale(float scale)
{
    if (std::fabs(scale - mScale) <= 0.001f)
        return;
    mScale = scale;
    updateScale();
}

void HVCanvasContainer::updateScale()
{
    if (dataSource())
        dataSource()->rescaleSprites();
    // The whole canvas is marked, since an item whose truncated size comes out the same changes no
    // geometry that would repaint it.
    if (mCanvas)
        mCanvas->update();
}

// The order matters: the former source is released while dataSource() still returns it, and only
// then replaced. A null source just detaches the former one.
void HVCanvasContainer::setDataSource(HVDataSource* source)
{
    if (dataSource()) {
        // Cuts the resize connection to the former source, which would otherwise go on laying out
        // for a canvas it has released. It also keeps the connection single when the same source
        // is set again.
        disconnect(this, &HVCanvasContainer::resized, dataSource(), nullptr);
        refresh();
    }
    HVContainer::setDataSource(source);
    if (!source)
        return;
    // Set up before the connection is made, so a resize of the canvas during the set-up does not
    // yet call performLayout().
    source->setupCanvas(this);
    connect(this, &HVCanvasContainer::resized, source, &HVDataSource::performLayout);
}

void HVCanvasContainer::clearContents()
{
    if (dataSource())
        dataSource()->releaseCanvas();
}

void HVCanvasContainer::rebuild()
{
    if (dataSource())
        dataSource()->populateCanvas(this);
}

void HVCanvasContainer::refresh()
{
    if (dataSource())
        dataSource()->releaseCanvas();
}

// The viewport leaves out the view's frame and scroll bars. Without a view the size is the invalid
// (-1, -1), whereas visibleWidth() and visibleHeight() give 0.
QSize HVCanvasContainer::viewportSize() const
{
    return mView ? mView->viewport()->size() : QSize();
}

int HVCanvasContainer::visibleWidth() const
{
    return mView ? mView->viewport()->width() : 0;
}

int HVCanvasContainer::visibleHeight() const
{
    return mView ? mView->viewport()->height() : 0;
}

void HVCanvasContainer::setCanvasSize(int width, int height)
{
    if (mView)
        mView->setMinimumCanvasSize(width, height);
}

int HVCanvasContainer::dropElementAt(const QPoint& point) const
{
    // With the viewport at (0, 20) in this widget, a drop at (30, 50) is looked up at (30, 30).
    return mView ? elementAt(mView->viewport()->mapFrom(this, point)) : -1;
}

int HVCanvasContainer::elementAt(const QPoint& viewportPoint) const
{
    if (!mView)
        return -1;
    // The view lists the items topmost first, so the first match wins. Graphics items of other
    // types and items that are not hittable are passed over, which lets an element beneath them be
    // found.
    for (QGraphicsItem* item : mView->items(viewportPoint)) {
        const auto* canvasItem = dynamic_cast<const HVCanvasItem*>(item);
        if (canvasItem && canvasItem->isHittable())
            return canvasItem->getElementIndex();
    }
    return -1;
}

QPoint HVCanvasContainer::elementOffset(int element, const QPoint& viewportPoint) const
{
    const HVCanvasItem* sprite = dataSource() ? dataSource()->spriteForElement(element) : nullptr;
    if (!sprite)
        return QPoint(0, 0);
    // A sprite with its corner at (40, 30) and a point at (50, 45) give (-10, -15).
    return sprite->getViewportRect().topLeft() - viewportPoint;
}

void HVCanvasContainer::setScale(float scale)
{
    mScale = scale;
}

void HVCanvasContainer::invalidateRect(const QRect& rect)
{
    // Rectangles are kept apart instead of united, so two small changes in opposite corners do not
    // repaint everything between them.
    mChangedRects.append(rect);
    scheduleUpdate();
}

void HVCanvasContainer::scheduleUpdate()
{
    // However many rectangles are added before the timer fires, one call is queued for all of
    // them.
    if (mUpdatePending)
        return;
    mUpdatePending = true;
    QTimer::singleShot(0, this, &HVCanvasContainer::performUpdate);
}

void HVCanvasContainer::performUpdate()
{
    // A direct call may do the work early. The queued one then finds nothing pending and returns,
    // so canvasUpdated() is not emitted a second time for the same changes.
    if (!mUpdatePending)
        return;
    // The flag and the list are reset before the signal, so a receiver that invalidates more gets
    // a new update scheduled.
    mUpdatePending = false;
    const QList<QRect> changed = std::exchange(mChangedRects, {});
    if (mCanvas)
        for (const QRect& rect : changed)
            mCanvas->update(rect);
    emit canvasUpdated();
}

#include "moc_hvcanvascontainer.cpp"
