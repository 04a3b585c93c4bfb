#include "common/widgets/hvcanvastooltip.h"

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvtipmanager.h"

#include <QGraphicsScene>

HVCanvasToolTip::HVCanvasToolTip(HVCanvasView* view) : HVToolTip(view->viewport()), mView(view)
{
}

// A button sprite is never hittable, so the hittable item's tip alone would
// leave a button that was given a tip of its own (the board's zoom pad)
// without one: the topmost item there that is hittable or such a button.
HVCanvasItem* HVCanvasToolTip::tippedItemAt(const QPointF& canvasPoint) const
{
    if (!mView->scene())
        return nullptr;
    for (QGraphicsItem* each : mView->scene()->items(canvasPoint)) {
        auto* item = dynamic_cast<HVCanvasItem*>(each);
        if (!item || !item->isVisible())
            continue;
        if (item->isHittable() || (item->rtti() == HVButtonSprite::kRtti && item->getTipIndex() != 0))
            return item;
    }
    return nullptr;
}

void HVCanvasToolTip::maybeTip(const QPoint& point)
{
    HVCanvasItem* item = tippedItemAt(mView->mapToScene(point));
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
