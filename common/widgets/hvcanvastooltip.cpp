#include "common/widgets/hvcanvastooltip.h"

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvtipmanager.h"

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
    tip(tipArea(*item), text, QString(), source->toolTipRect(element, tipIndex), source->toolTipArea(element, tipIndex));
}

void HVCanvasToolTip::forgetItem(const HVCanvasItem& item)
{
    if (HVTipManager* manager = HVTipManager::existing())
        manager->remove(parentWidget(), tipArea(item), true);
}

QRect HVCanvasToolTip::tipArea(const HVCanvasItem& item) const
{
    return mView->mapFromScene(QRectF(item.getRect())).boundingRect();
}
