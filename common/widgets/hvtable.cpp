#include "common/widgets/hvtable.h"

#include "common/kernel/hvtextflags.h"

void HVTable::setCellItem(int row, int column, const QString& text, int alignment, int editorType)
{
    if (rowCount() <= row)
        setRowCount(row + 1);
    if (columnCount() <= column)
        setColumnCount(column + 1);
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(toQtAlignment(alignment));
    if (editorType == kNoEditor)
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    setItem(row, column, cell);
}

Qt::Alignment HVTable::toQtAlignment(int alignment)
{
    Qt::Alignment result;
    const std::pair<int, Qt::AlignmentFlag> flags[] = {
        {kTextAlignLeft, Qt::AlignLeft},     {kTextAlignRight, Qt::AlignRight},
        {kTextAlignHCenter, Qt::AlignHCenter}, {kTextAlignTop, Qt::AlignTop},
        {kTextAlignBottom, Qt::AlignBottom}, {kTextAlignVCenter, Qt::AlignVCenter},
    };
    for (const auto& [ours, qt] : flags)
        if (alignment & ours)
            result |= qt;
    return result;
}
