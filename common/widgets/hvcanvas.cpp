/*
 * Advances the items of a graphics scene from a timer and paints its background in two tiled
 * passes, the scene's own brush first and the layer picture over it.
 */
#include "common/widgets/hvcanvas.h"

#include "common/all/animationpace.h"

#include <QGraphicsItem>
#include <QPainter>

#include <cmath>

void HVCanvas::advance()
{
    // The items of this pass; an advance may add or remove others.
    const QList<QGraphicsItem*> current = items();
    // Qt's own advance() also sends a phase 0 beforehand; here items get phase 1 alone.
    for (QGraphicsItem* item : current)
        item->advance(1);
    emit advanced();
}

void HVCanvas::setAdvancePeriod(int milliseconds)
{
    if (milliseconds <= 0) {
        mAdvanceTimer.stop();
        mAdvancePeriod = 0;
        return;
    }
    mAdvancePeriod = milliseconds;
    // The unique connection lets the period be set repeatedly without a tick advancing the items
    // twice.
    connect(&mAdvanceTimer, &QTimer::timeout, this, &HVCanvas::advance, Qt::UniqueConnection);
    mAdvanceTimer.start(AnimationPace::wallMilliseconds(milliseconds));
}

void HVCanvas::setBackgroundPixmap(const QPixmap& pixmap)
{
    setBackgroundBrush(QBrush(pixmap));
}

void HVCanvas::setBackgroundLayer(const QPixmap& pixmap)
{
    mBackgroundLayer = pixmap;
    update();
}

void HVCanvas::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    if (mBackgroundLayer.isNull())
        return;
    // Tiled from the canvas origin whatever part is repainted.
    const QPointF offset(std::fmod(rect.x(), mBackgroundLayer.width()), std::fmod(rect.y(), mBackgroundLayer.height()));
    // With a layer 64 wide, a repaint from x = 100 starts 36 pixels into the picture.
    painter->drawTiledPixmap(rect, mBackgroundLayer, offset);
}

#include "moc_hvcanvas.cpp"
