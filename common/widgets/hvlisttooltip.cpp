/*
 * Shows the text of list cells that are cut off. maybeTip() finds the item and column under the
 * point, compares the column's width with neededWidth() and puts the tip over the cell.
 */
#include "common/widgets/hvlisttooltip.h"

#include "common/widgets/hvlistview.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

HVListToolTip::HVListToolTip(HVListView* view, HVToolTipGroup* group)
    : HVToolTip(view->viewport(), group), mView(view)
{
}

int HVListToolTip::neededWidth(const HVListView* view, const QTreeWidgetItem* item, int column)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // A text of 80 pixels with a margin of 3 needs 86; a 16 pixel icon adds 19.
    int width = view->fontMetrics().horizontalAdvance(item->text(column)) + 2 * margin;
    if (!item->icon(column).isNull())
        width += view->iconSize().width() + margin;
    return width;
}

void HVListToolTip::maybeTip(const QPoint& point)
{
    QTreeWidgetItem* item = mView ? mView->itemAt(point) : nullptr;
    if (!item)
        return;
    const QHeaderView* header = mView->header();
    const int column = header->logicalIndexAt(point.x());
    // The column is -1 beside the last section. A need equal to the column's width still shows the
    // tip.
    if (column < 0 || neededWidth(mView, item, column) < header->sectionSize(column))
        return;
    QRect rect = mView->visualItemRect(item);
    // The item's rectangle spans the whole row, so both edges are narrowed to this column.
    rect.setLeft(header->sectionViewportPosition(column));
    rect.setRight(header->sectionViewportPosition(column) + header->sectionSize(column));
    tip(rect, item->text(column));
}
