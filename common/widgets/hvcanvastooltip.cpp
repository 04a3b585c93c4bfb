#include "common/widgets/hvcanvastooltip.h"

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"

HVCanvasToolTip::HVCanvasToolTip(HVCanvasView* view) : HVToolTip(view->viewport()), mView(view)
{
}

void HVCanvasToolTip::maybeTip(const QPoint& point)
{
    HVCanvasItem* item = mView->itemAt(mView->mapToScene(point));
    HVDataSource* source = item ? item->getDataSource() : nullptr;
    if (!source)
        return;
    const int element = item->getElementIndex();
    const int tipIndex = item->getTipIndex();
    const QString text = source->toolTipText(element, tipIndex);
    if (text.isEmpty())
        return;
    const QRect itemRect = mView->mapFromScene(QRectF(item->getRect())).boundingRect();
    tip(itemRect, text, QString(), source->toolTipRect(element, tipIndex), source->toolTipArea(element, tipIndex));
}
