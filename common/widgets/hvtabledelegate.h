#pragma once

#include <QStyledItemDelegate>

class HVTable;
class HVTableItem;

// Draws the cells of a skinned table (plain or rich text, inset by 2 pixels)
// and makes their editors by the cell's editor type: a spin box from 0 to
// 9999, a combo box the container's data source fills, a line edit, or
// none. What an editor leaves in the cell is reported through the table: the
// spin and combo boxes' values as integers, the line edit's as text.
class HVTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kMaximumSpinValue = 9999;

    explicit HVTableDelegate(HVTable* table);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    HVTableItem* cellAt(const QModelIndex& index) const;

    HVTable* mTable;
};
