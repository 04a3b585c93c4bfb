#include "common/widgets/hvlistviewitem.h"

void HVListViewItem::setTextColor(const QColor& colour)
{
    mTextColor = colour;
    for (int column = 0; column < columnCount(); ++column)
        setForeground(column, colour);
}

void HVListViewItem::setBackgroundColor(const QColor& colour)
{
    mBackgroundColor = colour;
    for (int column = 0; column < columnCount(); ++column)
        setBackground(column, colour);
}
