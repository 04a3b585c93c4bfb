#include "common/widgets/hvcanvasview.h"

#include "common/widgets/hvcanvas.h"

HVCanvasView::HVCanvasView(HVCanvas* canvas, QWidget* parent) : QGraphicsView(canvas, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setMouseTracking(true);
}
