#include "common/widgets/hvcanvas.h"

#include <QGraphicsItem>

void HVCanvas::advance()
{
    // The items of this pass; an advance may add or remove others.
    const QList<QGraphicsItem*> current = items();
    for (QGraphicsItem* item : current)
        item->advance(1);
    emit advanced();
}
