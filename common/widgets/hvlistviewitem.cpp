/*
 * Lets a row supply its own colours and height. The setters store a value and announce the change,
 * whereupon the view asks data() again; roles without an override go to QTreeWidgetItem.
 */
#include "common/widgets/hvlistviewitem.h"

#include <QBrush>
#include <QFontMetrics>
#include <QSize>
#include <QTreeWidget>

namespace {

// Room beside a cell's text, as the view's delegate leaves it.
constexpr int kCellTextMargin = 8;

} // namespace

void HVListViewItem::setTextColor(const QColor& colour)
{
    mTextColor = colour;
    emitDataChanged();
}

void HVListViewItem::setBackgroundColor(const QColor& colour)
{
    mBackgroundColor = colour;
    emitDataChanged();
}

void HVListViewItem::setFixedHeight(int height)
{
    mFixedHeight = height;
    emitDataChanged();
}

QVariant HVListViewItem::data(int column, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(mTextColor);
    case Qt::BackgroundRole:
        return QBrush(mBackgroundColor);
    case Qt::SizeHintRole:
        if (mFixedHeight > 0) {
            // A size hint needs a width too, so the text is measured, with the default font for an
            // item outside a tree. A text of 40 pixels at height 20 gives 48 by 20.
            const QFontMetrics metrics(treeWidget() ? treeWidget()->font() : QFont());
            return QSize(metrics.horizontalAdvance(text(column)) + kCellTextMargin, mFixedHeight);
        }
        break;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}
