#pragma once

#include "common/widgets/hvtooltip.h"

class HVCanvasItem;
class HVCanvasView;
class QPointF;

// The tool tip of a canvas view's viewport: the data source of the sprite
// under the pointer gives the text and where the label goes.
class HVCanvasToolTip : public HVToolTip
{
public:
    explicit HVCanvasToolTip(HVCanvasView* view);

    void maybeTip(const QPoint& point) override;
    // The item's tip, hidden when it shows and forgotten: an item that goes
    // takes its tip with it.
    void forgetItem(const HVCanvasItem& item);

private:
    // The item whose tip the point asks for: the topmost there that is
    // hittable or a button with a tip of its own.
    HVCanvasItem* tippedItemAt(const QPointF& canvasPoint) const;
    // The area of the item's tip: its rectangle in the viewport.
    QRect tipArea(const HVCanvasItem& item) const;

    HVCanvasView* mView;
};
