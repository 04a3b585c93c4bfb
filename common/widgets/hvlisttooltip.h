#pragma once

#include "common/widgets/hvtooltip.h"

class HVListView;
class QTreeWidgetItem;

// The tool tip of a list view: the whole text of a cell that is too narrow
// for it, over the cell.
class HVListToolTip : public HVToolTip
{
public:
    explicit HVListToolTip(HVListView* view, HVToolTipGroup* group = nullptr);

    void maybeTip(const QPoint& point) override;

    // The width the cell's text needs with the view's font.
    static int neededWidth(const HVListView* view, const QTreeWidgetItem* item, int column);

private:
    HVListView* mView;
};
