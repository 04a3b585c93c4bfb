#include "common/widgets/hvtable.h"

#include "common/kernel/hvtextflags.h"

#include <QSignalBlocker>

void HVTable::setCellItem(int row, int column, const QString& text, int alignment, int editorType)
{
    if (rowCount() <= row)
        setRowCount(row + 1);
    if (columnCount() <= column)
        setColumnCount(column + 1);
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(hvQtAlignment(alignment));
    cell->setData(kHasEditorRole, editorType != kNoEditor);
    setEditable(cell, editorType != kNoEditor && !isColumnReadOnly(column));
    // Only what the user types counts as a change of the cell.
    const QSignalBlocker quiet(this);
    setItem(row, column, cell);
}

void HVTable::setEditable(QTableWidgetItem* cell, bool editable)
{
    cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
}

void HVTable::setColumnReadOnly(int column, bool readOnly)
{
    if (readOnly)
        mReadOnlyColumns.insert(column);
    else
        mReadOnlyColumns.remove(column);
    const QSignalBlocker quiet(this);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem* cell = item(row, column))
            setEditable(cell, !readOnly && cell->data(kHasEditorRole).toBool());
}

