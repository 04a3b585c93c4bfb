#pragma once

#include <QSet>

#include <QTableWidget>

// The skinned table of a table container.
class HVTable : public QTableWidget
{
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

    // Editor types of a cell.
    static constexpr int kLineEditor = 0;
    static constexpr int kSpinEditor = 1;
    static constexpr int kComboEditor = 2;
    static constexpr int kNoEditor = 3;

    // The cell's text with an alignment in the text engine's flags (left 0x1,
    // right 0x2, centre 0x4, top 0x10, bottom 0x20, vertical centre 0x40);
    // a cell without an editor cannot be edited. Rows and columns grow as
    // needed.
    void setCellItem(int row, int column, const QString& text, int alignment, int editorType);
    // The column's cells, present and future, cannot be edited while it is
    // read-only.
    void setColumnReadOnly(int column, bool readOnly);
    bool isColumnReadOnly(int column) const { return mReadOnlyColumns.contains(column); }

private:
    // Whether the cell was given an editor.
    static constexpr int kHasEditorRole = Qt::UserRole + 1;

    static void setEditable(QTableWidgetItem* cell, bool editable);

    QSet<int> mReadOnlyColumns;
};
