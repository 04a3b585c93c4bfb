#include "common/widgets/hvcanvasview.h"

#include "common/widgets/hvcanvas.h"

#include <algorithm>

HVCanvasView::HVCanvasView(HVCanvas* canvas, QWidget* parent) : QGraphicsView(canvas, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setMouseTracking(true);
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
    const QRectF rect(0, 0, std::max(width, 0), std::max(height, 0));
    if (scene()->sceneRect() != rect)
        scene()->setSceneRect(rect);
}

void HVCanvasView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    resizeCanvas();
}
