/*
 * Shows an item from a cached picture that paint() has rendered when it is out of date, and turns
 * mouse events into selection state and link signals of the container. A new scale, a new rotation
 * or invalidate() clears mRendered, and the next paint() calls render(). paint() does not set that
 * flag itself, so an item that leaves it false is rendered at every paint. Positions are canvas
 * coordinates, and the toViewport() family converts them for labels and link areas.
 */
#include "common/widgets/hvcanvasitem.h"

#include "common/all/exception.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

// Below this a change of scale leaves the item as it is.
constexpr float kScaleTolerance = 0.001f;
// The label rectangles have this fixed size in viewport pixels whatever the item's scale.
constexpr int kLabelWidth = 250;
constexpr int kLabelHeight = 10;

} // namespace

HVCanvasItem::HVCanvasItem(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : mElementIndex(elementIndex), mDataSource(dataSource), mContainer(container)
{
    // The scene takes ownership and deletes the items still in it when it goes. Without a canvas
    // the item stands on no scene.
    if (container && container->getCanvas())
        container->getCanvas()->addItem(this);
}

HVCanvasItem::~HVCanvasItem()
{
    // Several methods may be watching at once, one inside another, so the whole chain is told.
    for (DeletionWatch* watch = mDeletionWatch; watch; watch = watch->mOuter)
        watch->mDeleted = true;
    // An item deleted while the pointer is on one of its links gives back
    // the pointing hand; left set, it would stay on screen for good.
    setLinkCursor(false);
    if (mContainer && mContainer->getCanvasView())
        mContainer->getCanvasView()->forgetItem(this);
}

// Puts the watch at the head of the item's chain. Watches must end in reverse order of creation,
// as local variables do.
HVCanvasItem::DeletionWatch::DeletionWatch(HVCanvasItem& item) : mItem(&item), mOuter(item.mDeletionWatch)
{
    item.mDeletionWatch = this;
}

HVCanvasItem::DeletionWatch::~DeletionWatch()
{
    // After a deletion mItem dangles, so the chain is unlinked only while the item lives.
    if (!mDeleted)
        mItem->mDeletionWatch = mOuter;
}

QRectF HVCanvasItem::boundingRect() const
{
    return QRectF(0, 0, mSize.width(), mSize.height());
}

void HVCanvasItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // mRendering keeps a paint that is triggered from within render() from starting another
    // render.
    if (!mDrawable || mRendering || mPendingDelete)
        return;
    if (!mRendered) {
        cache();
        mRendering = true;
        renderGuarded();
        mRendering = false;
    }
    // render() may have asked for the deletion. The item cannot go at once, because Qt is still
    // inside its paint call.
    if (mPendingDelete) {
        deleteAfterPaint();
        return;
    }
    // The painter works relative to the exact position, while getX() drops the fraction. At x =
    // 10.7 the offset is -0.7, which puts the picture on whole pixel 10.
    if (mCache)
        painter->drawPixmap(QPointF(getX() - pos().x(), getY() - pos().y()), *mCache);
}

void HVCanvasItem::renderGuarded()
{
    // Painting runs inside Qt's event loop, which an assertion must not cross.
    try {
        render();
    } catch (Exception* thrown) {
        qWarning("A canvas item failed to render: %s", thrown->getExpression().c_str());
        // The exception is thrown as a pointer, so the handler has to free it. Ending it here also
        // lets paint() clear mRendering, without which the item would not be drawn again.
        delete thrown;
    }
}

void HVCanvasItem::deleteAfterPaint()
{
    hide();
    // The context ties the queued deletion to an object's life: if that goes first, the call is
    // dropped and does not run on an item the scene has already deleted.
    QObject* context = mContainer ? static_cast<QObject*>(mContainer) : static_cast<QObject*>(scene());
    if (context)
        QTimer::singleShot(0, context, [this] { delete this; });
}

void HVCanvasItem::setCache(const QPixmap& pixmap)
{
    mCache = std::make_unique<QPixmap>(pixmap);
}

QPixmap& HVCanvasItem::cache()
{
    // At least 1 by 1, because a pixmap without area is null and cannot be painted on. The new
    // pixels are undefined until something fills them. An existing picture is returned at its own
    // size, even if the item has been resized since.
    if (!mCache)
        mCache = std::make_unique<QPixmap>(std::max(getWidth(), 1), std::max(getHeight(), 1));
    return *mCache;
}

void HVCanvasItem::rescale()
{
    updateScale();
}

void HVCanvasItem::updateScale()
{
    const float scale = getScale();
    if (std::fabs(scale - mLastScale) < kScaleTolerance)
        return;
    mLastScale = scale;
    const QSize base = baseSize();
    // Fractions are cut off: a base of 75 by 97 at scale 0.5 gives 37 by 48, and a quarter turn
    // makes that 48 by 37.
    int width = static_cast<int>(base.width() * scale);
    int height = static_cast<int>(base.height() * scale);
    if (mRotation == 90 || mRotation == 270 || mRotation == -90)
        std::swap(width, height);
    setItemSize(width, height);
    mRendered = false;
    afterRescale();
}

void HVCanvasItem::setItemSize(int width, int height)
{
    if (QSize(width, height) == mSize)
        return;
    // Qt must be told before boundingRect() changes, or the scene's index keeps the old area. Size
    // changes therefore belong in this method.
    prepareGeometryChange();
    mSize = QSize(width, height);
}

void HVCanvasItem::placeAt(int layoutIndex, int x, int y, int z)
{
    mLayoutIndex = layoutIndex;
    setPos(x, y);
    setZValue(z);
    update();
    afterPlace();
    // Set last, so afterPlace() still sees whether the item had been placed before.
    mPlaced = true;
}

int HVCanvasItem::getHeight(int) const
{
    return mSize.height();
}

int HVCanvasItem::getWidth(int) const
{
    return mSize.width();
}

QRect HVCanvasItem::getRect(int layoutIndex) const
{
    return QRect(getX(), getY(), getWidth(layoutIndex), getHeight(layoutIndex));
}

QPixmap HVCanvasItem::getPixmap() const
{
    return mCache ? *mCache : QPixmap();
}

void HVCanvasItem::writeText(QPaintDevice& picture, const WrittenText& line, QRgb colour)
{
    HVTextEngine::instance()->drawText(line.text, line.pointSize, line.fontId, &picture,
                                       QRect(0, 0, picture.width(), picture.height()), line.place, colour, line.flags);
    mWrittenTexts.append(line);
}

void HVCanvasItem::repaint()
{
    // Rounded outwards, so pixels partly covered at a fractional position are repainted too.
    if (mContainer)
        mContainer->invalidateRect(sceneBoundingRect().toAlignedRect());
}

void HVCanvasItem::invalidate()
{
    mRendered = false;
    repaint();
}

int HVCanvasItem::getY() const
{
    return static_cast<int>(pos().y());
}

int HVCanvasItem::getX() const
{
    return static_cast<int>(pos().x());
}

int HVCanvasItem::getBottom() const
{
    // The first row below the item: y 10 and height 20 give 30, where QRect::bottom() would give
    // 29.
    return getY() + getHeight();
}

int HVCanvasItem::getRight() const
{
    return getX() + getWidth();
}

QPoint HVCanvasItem::getCentre() const
{
    return QPoint(getX() + getWidth() / 2, getY() + getHeight() / 2);
}

QRect HVCanvasItem::toViewport(const QRect& rect) const
{
    const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    // Only the corner is mapped; the size is carried over as it is. Without a view the rectangle
    // stays in canvas coordinates.
    return view ? QRect(view->mapFromScene(QPointF(rect.topLeft())), rect.size()) : rect;
}

QRect HVCanvasItem::getViewportRect() const
{
    return toViewport(getRect());
}

QRect HVCanvasItem::getRightLabelRect() const
{
    const QRect viewport = toViewport(getRect(mLayoutIndex));
    // QRect::right() is the last column inside, so an item at 100 with width 50 has its label
    // start at 150.
    return QRect(viewport.right() + 1, viewport.top(), kLabelWidth, kLabelHeight);
}

QRect HVCanvasItem::getLeftLabelRect() const
{
    const QRect viewport = toViewport(getRect(mLayoutIndex));
    // For an item at 300 the label starts at 49 and ends at 298.
    return QRect(viewport.left() - 1 - kLabelWidth, viewport.top(), kLabelWidth, kLabelHeight);
}

float HVCanvasItem::getScale() const
{
    return mContainer ? mContainer->getScale() : 1.0f;
}

void HVCanvasItem::setRotation(int degrees)
{
    if (degrees == mRotation)
        return;
    mRotation = degrees;
    mRendered = false;
}

void HVCanvasItem::setSelected(bool selected)
{
    mState = selected ? mState | kSelectedBit : mState & ~kSelectedBit;
}

void HVCanvasItem::setFocused(bool focused)
{
    mState = focused ? mState | kFocusedBit : mState & ~kFocusedBit;
}

// Link areas are relative to the item's top-left corner, and where two overlap the first in the
// list wins. The pointer returned leads into mLinkAreas and holds only while that list is
// unchanged.
const HVLinkArea* HVCanvasItem::linkAreaAt(const QPointF& canvasPoint) const
{
    const QPoint local = (canvasPoint - QPointF(getX(), getY())).toPoint();
    for (const HVLinkArea& area : mLinkAreas)
        if (area.rect.contains(local))
            return &area;
    return nullptr;
}

QRect HVCanvasItem::viewportArea(const HVLinkArea& area) const
{
    return toViewport(area.rect.translated(getX(), getY()));
}

void HVCanvasItem::setLinkCursor(bool on)
{
    // Override cursors form a stack shared by the whole application, so each one set needs exactly
    // one restore. The flag keeps the two paired when the same state is asked for repeatedly.
    if (on == mLinkCursor)
        return;
    mLinkCursor = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void HVCanvasItem::mousePress(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        event->ignore();
        return;
    }
    if (!getRect().contains(event->position().toPoint()))
        return;
    mPressedButtons |= button == Qt::LeftButton ? kLeftPressed : kRightPressed;
    setSelected(true);
    if (button != Qt::LeftButton || !mContainer)
        return;
    // Emitted last, so nothing here touches the item after a receiver has run.
    if (const HVLinkArea* area = linkAreaAt(event->position()))
        emit mContainer->linkPressed(mElementIndex, area->target, viewportArea(*area));
}

void HVCanvasItem::mouseRelease(QMouseEvent* event)
{
    // A release counts only after a press that this item took.
    if (!(mPressedButtons & (kLeftPressed | kRightPressed))) {
        event->ignore();
        return;
    }
    const Qt::MouseButton button = event->button();
    // Clears just the released button: with both held, letting go of the left leaves the right
    // marked.
    mPressedButtons &= ~(button == Qt::LeftButton ? kLeftPressed : button == Qt::RightButton ? kRightPressed : 0);
    setSelected(false);
    if (button != Qt::LeftButton || !mContainer || !mLinkCursor || !getRect().contains(event->position().toPoint()))
        return;
    if (const HVLinkArea* area = linkAreaAt(event->position())) {
        // Copied out first, since the area lies inside the item and would vanish with it.
        const int element = mElementIndex;
        const QString target = area->target;
        const QRect rect = viewportArea(*area);
        // A receiver may delete the item or its container.
        const QPointer<HVCanvasContainer> container(mContainer);
        emit container->linkReleased(element, target, rect);
        if (container)
            emit container->linkClicked(element, target, rect);
        if (container)
            emit container->linkClicked(element, target);
    }
}

void HVCanvasItem::mouseMove(QMouseEvent* event)
{
    const HVLinkArea* area = linkAreaAt(event->position());
    if (isFocused()) {
        setLinkCursor(area != nullptr);
        return;
    }
    // The item is no longer focused but still selected, so the press has been dragged off it. The
    // press is given up, and a link under the point is released without a click.
    if (isSelected()) {
        setSelected(false);
        if (area && mContainer) {
            const DeletionWatch watch(*this);
            emit mContainer->linkReleased(mElementIndex, area->target, viewportArea(*area));
            // The receiver may have deleted the item, and resetting the cursor below would then
            // use freed memory.
            if (watch.deleted())
                return;
        }
    }
    setLinkCursor(false);
}

void HVCanvasItem::hoverEnter()
{
    setFocused(true);
}

void HVCanvasItem::hoverLeave()
{
    setFocused(false);
    setLinkCursor(false);
}
