/*
 * Passes viewport events to the canvas items under the pointer and keeps the scene rectangle in
 * step with the view's size. Mouse events go through two hit tests, button sprites first and
 * hittable items second, and the view remembers what was pressed and hovered so that a release or
 * leave reaches it after the pointer has moved on. Receivers may delete items or the view itself,
 * so the press, release and move handlers test a guard between calls, look items up again after
 * signals, and rely on forgetItem and forgetButton to clear remembered pointers.
 */
#include "common/widgets/hvcanvasview.h"

#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hveventguard.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/kernel/hvpixmapfactory.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

HVCanvasView::HVCanvasView(HVCanvas* canvas, QWidget* parent) : QGraphicsView(canvas, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The whole viewport is drawn again on every change: on a resize the
    // board lays out again the items that keep to the viewport's edges (the
    // map's frame, the player panels, the black hole), and the minimal
    // update left their former picture behind.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

bool HVCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return QGraphicsView::eventFilter(watched, event);
    const int bit = watched == horizontalScrollBar() ? 0x10 : watched == verticalScrollBar() ? 0x1 : 0;
    if (!bit)
        return QGraphicsView::eventFilter(watched, event);
    // A press on the vertical bar gives 0x1, one on the horizontal bar as well would give 0x11,
    // and a release toggles its own bit back.
    mScrollBarState = press ? mScrollBarState | bit : mScrollBarState ^ bit;
    emit scrollBarChanged(mScrollBarState);
    emit scrollBarChanged();
    // The event is only observed: returning false lets the scroll bar handle it as usual.
    return false;
}

void HVCanvasView::setBackdrop(const QString& name, bool centred)
{
    if (!mBackdrop)
        mBackdrop = new HVPixmapSprite(mContainer, nullptr, -1);
    mBackdrop->setPixmapName(name, HVPixmapFactory::kGeneralImage, false);
    mBackdrop->setZValue(-1000.0);
    // Only the wish is stored here; centreBackdrop, run from resizeEvent, moves the picture and
    // shows it.
    mCentreBackdrop = centred;
}

void HVCanvasView::centreBackdrop()
{
    if (!mBackdrop || !mCentreBackdrop)
        return;
    // A picture larger than the view gets a negative position and is cut equally on both sides:
    // 400 pixels in a width of 300 start at -50.
    mBackdrop->setPos((width() - mBackdrop->getWidth()) / 2, (height() - mBackdrop->getHeight()) / 2);
    mBackdrop->show();
}

void HVCanvasView::setMinimumCanvasSize(int width, int height)
{
    mMinimumWidth = width;
    mMinimumHeight = height;
    resizeCanvas();
}

void HVCanvasView::resizeCanvas()
{
    if (!mAutoResize || !scene())
        return;
    // A viewport 800 wide with a minimum of 1000 gives a canvas of 1000, which scrolls; with a
    // minimum of 600 the canvas fills the 800.
    int width = std::max(viewport()->width(), mMinimumWidth);
    if (mFixedWidth) {
        width = mMinimumWidth;
        if (mMinimumWidth >= 0)
            setFixedWidth(mMinimumWidth);
    }
    int height = std::max(viewport()->height(), mMinimumHeight);
    if (mFixedHeight) {
        height = mMinimumHeight;
        if (mMinimumHeight >= 0)
            setFixedHeight(mMinimumHeight);
    }
    // The minimum is -1 until it is set, so a fixed side without one leaves the view's size alone
    // and comes out as 0 here.
    const QRectF rect(0, 0, std::max(width, 0), std::max(height, 0));
    if (scene()->sceneRect() != rect)
        scene()->setSceneRect(rect);
}

void HVCanvasView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // This goes before the centring because it may fix the view's width or height, which
    // centreBackdrop reads.
    resizeCanvas();
    centreBackdrop();
}

HVCanvasItem* HVCanvasView::itemAt(const QPointF& canvasPoint) const
{
    if (!scene())
        return nullptr;
    // The scene lists items from the topmost down, so the first match is the one the user sees.
    for (QGraphicsItem* item : scene()->items(canvasPoint)) {
        auto* canvasItem = dynamic_cast<HVCanvasItem*>(item);
        if (canvasItem && canvasItem->isVisible() && canvasItem->isHittable())
            return canvasItem;
    }
    return nullptr;
}

HVCanvasItem* HVCanvasView::buttonAt(const QPointF& canvasPoint) const
{
    if (!scene())
        return nullptr;
    for (QGraphicsItem* item : scene()->items(canvasPoint)) {
        auto* canvasItem = dynamic_cast<HVCanvasItem*>(item);
        // The type number decides and not isHittable, because button sprites are not hittable and
        // itemAt passes over them.
        if (canvasItem && canvasItem->isVisible() && canvasItem->rtti() == HVButtonSprite::kRtti)
            return canvasItem;
    }
    return nullptr;
}

// Pointers are only compared here, never followed, so an item can be forgotten from its own
// destructor.
void HVCanvasView::forgetItem(const HVCanvasItem* item)
{
    if (mHoveredItem == item)
        mHoveredItem = nullptr;
    if (mPressedItem == item)
        mPressedItem = nullptr;
}

void HVCanvasView::forgetButton(const HVCanvasItem* button)
{
    if (mHoveredButton == button)
        mHoveredButton = nullptr;
    if (mPressedButton == button)
        mPressedButton = nullptr;
}

QMouseEvent HVCanvasView::canvasEvent(const QMouseEvent& event) const
{
    // In a view scrolled down by 200 without a transform, viewport point (10, 20) becomes canvas
    // point (10, 220). The global position stays as it was.
    const QPointF canvasPoint = mapToScene(event.position().toPoint());
    return QMouseEvent(event.type(), canvasPoint, canvasPoint, event.globalPosition(), event.button(),
                       event.buttons(), event.modifiers());
}

void HVCanvasView::mousePressEvent(QMouseEvent* event)
{
    // An ignored event travels on to the parent widget after this handler.
    event->ignore();
    const HVEventGuard alive(this, event);
    QMouseEvent canvas = canvasEvent(*event);
    // Each is marked pressed before it hears of the press: a receiver of the
    // press may delete it, and its destructor then clears the mark, where a
    // mark set afterwards would hand the release to freed memory.
    if (HVCanvasItem* button = buttonAt(canvas.position())) {
        mPressedButton = button;
        button->mousePress(&canvas);
        if (!alive)
            return;
    }
    if (HVCanvasItem* item = itemAt(canvas.position())) {
        mPressedItem = item;
        item->mousePress(&canvas);
    }
}

void HVCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    const HVEventGuard alive(this, event);
    QMouseEvent canvas = canvasEvent(*event);
    const QPoint global = event->globalPosition().toPoint();
    HVCanvasItem* button = buttonAt(canvas.position());
    if (button)
        button->mouseRelease(&canvas);
    if (!alive)
        return;
    // Taken only after the call above: had that release deleted the pressed button, forgetButton
    // would have cleared the member. From here on button may be dangling and is only compared or
    // tested for null.
    HVCanvasItem* pressedButton = std::exchange(mPressedButton, nullptr);
    if (pressedButton && pressedButton != button)
        pressedButton->mouseRelease(&canvas);
    if (!alive || button || event->button() != Qt::LeftButton)
        return;
    HVCanvasItem* item = itemAt(canvas.position());
    // With an interval of 400 ms, a double click at 1000 silences the click signals up to 1400, so
    // its closing release emits none. The items still get their mouseRelease.
    if (QDateTime::currentMSecsSinceEpoch() > mSuppressClicksUntil) {
        if (item)
            emit canvasItemClicked(item, global);
        else
            emit defaultClicked(global);
        if (!alive)
            return;
        // The click may have changed the canvas.
        item = itemAt(canvas.position());
    }
    if (item)
        item->mouseRelease(&canvas);
    if (alive && mPressedItem && mPressedItem != item)
        mPressedItem->mouseRelease(&canvas);
}

void HVCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, and one more release follows it.
    mSuppressClicksUntil = QDateTime::currentMSecsSinceEpoch() + QApplication::doubleClickInterval();
    const QPoint global = event->globalPosition().toPoint();
    if (HVCanvasItem* item = itemAt(mapToScene(event->position().toPoint())))
        emit canvasItemDoubleClicked(item, global);
    else
        emit defaultDoubleClicked(global);
}

void HVCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    const HVEventGuard alive(this, event);
    if (mContainer)
        mContainer->handleMouseMove(event);
    if (!alive)
        return;
    QMouseEvent canvas = canvasEvent(*event);
    HVCanvasItem* button = buttonAt(canvas.position());
    if (button != mHoveredButton) {
        // The member changes before the calls, so if hoverEnter deletes the new button,
        // forgetButton finds and clears it.
        HVCanvasItem* left = std::exchange(mHoveredButton, button);
        if (button)
            button->hoverEnter();
        if (alive && left)
            left->hoverLeave();
    }
    if (!alive)
        return;
    HVCanvasItem* item = itemAt(canvas.position());
    // This is emitted on each move over an item, not just on entering it.
    if (item)
        emit canvasItemFocused(item, event->globalPosition().toPoint());
    if (!alive)
        return;
    // A slot of the focus signal may have changed the canvas.
    item = itemAt(canvas.position());
    if (item != mHoveredItem) {
        HVCanvasItem* left = std::exchange(mHoveredItem, item);
        if (item)
            item->hoverEnter();
        if (alive && left)
            left->hoverLeave();
    }
    // The member is used instead of item, since a hover call may have deleted that item and
    // forgetItem then leaves null here.
    if (alive && mHoveredItem)
        mHoveredItem->mouseMove(&canvas);
}

void HVCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint global = event->globalPos();
    if (HVCanvasItem* item = itemAt(mapToScene(event->pos())))
        emit canvasItemContextMenuRequested(item, global);
    else
        emit defaultContextMenuRequested(global);
}

void HVCanvasView::wheelEvent(QWheelEvent* event)
{
    if (mWheelAsSignal) {
        emit wheelRolled(event->angleDelta().y());
        event->accept();
        return;
    }
    const bool bothOff = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                         verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    if (!bothOff && (horizontalScrollBar()->isVisible() || verticalScrollBar()->isVisible()))
        QGraphicsView::wheelEvent(event);
    else
        event->ignore();
}

#include "moc_hvcanvasview.cpp"
