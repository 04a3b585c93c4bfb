#pragma once

#include "common/widgets/hvtooltip.h"

class HVCanvasView;

// The tool tip of a canvas view's viewport: the data source of the sprite
// under the pointer gives the text and where the label goes.
class HVCanvasToolTip : public HVToolTip
{
public:
    explicit HVCanvasToolTip(HVCanvasView* view);

    void maybeTip(const QPoint& point) override;

private:
    HVCanvasView* mView;
};
