#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <QGraphicsScene>

#include <algorithm>

// Marks a canvas item so that a test can tell, after a rebuild, whether the
// item still stands on its canvas (not waiting to be deleted after the next
// paint): a new item may be given the old one's address, but never its mark.
namespace itemmark {

constexpr int kKey = 0x7e57;

inline void mark(QGraphicsItem* item)
{
    item->setData(kKey, true);
}

inline bool isMarked(const QGraphicsItem* item)
{
    return item && item->data(kKey).toBool();
}

inline bool anyMarkedStandsOn(const QGraphicsScene* scene)
{
    const QList<QGraphicsItem*> items = scene->items();
    return std::any_of(items.begin(), items.end(), [](const QGraphicsItem* each) {
        const auto* item = dynamic_cast<const HVCanvasItem*>(each);
        return isMarked(each) && !(item && item->isPendingDelete());
    });
}

} // namespace itemmark
