/*
 * A data source stub for widget tests. Queries about elements, cells and drops are answered from
 * public members which the test fills beforehand, and what the widgets report back, such as sorts
 * and edited values, is appended to other members in order of arrival. Table and canvas queries
 * see the same element list, while the sprite hooks do nothing and leave their output as the
 * caller passed it.
 */
#pragma once

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QCursor>
#include <QPoint>
#include <QString>

#include <map>
#include <utility>
#include <vector>

// A data source of numbered elements without sprites: whether drops are
// accepted, the cursors it hands out and the values typed into its cells
// are the test's.
class ElementSource : public HVDataSource
{
public:
    ElementSource() : HVDataSource(nullptr) {}

    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override { ids = mElements; }
    void getLayoutElementIDs(std::vector<int>& ids) override { ids = mElements; }
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString("%1:%2").arg(elementId).arg(key); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    // The cell shows the element and key; the key's editor is the test's.
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override
    {
        // Without a table container there is no cell to fill. The count comes before the index
        // because operator[] on a map would insert an editor of 0 for a key the test never set.
        if (HVTableContainer* container = getTableContainer())
            container->table()->setCellItem(row, columnForKey(key), getElementText(elementId, key),
                                            cellAlignment(key), mEditors.count(key) ? mEditors[key] : HVTable::kNoEditor);
    }
    void setupCellEditor(QWidget* editor, int row, int column, bool initFromCell) override
    {
        // The cast is unchecked, so a test may only give a key an editor whose widget is an
        // HVComboBox.
        auto* combo = static_cast<HVComboBox*>(editor);
        combo->insertItem("Common", 40);
        combo->insertItem("Rare", 70);
    }
    void sortByColumn(int column, bool ascending, bool replace) override
    {
        mSorts.push_back({column, ascending, replace});
    }
    int cellAlignment(int key) override { return 0x41; }

    // Only elements are dragged; a press on empty space may drag the
    // background.
    bool canDrag(int elementId, QObject* source, int extra) const override { return elementId != -1; }
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override
    {
        // The index stays untouched whether or not the drop is accepted.
        return mAccepts;
    }
    bool showsDragLabel() const override { return false; }
    QCursor dragAcceptCursor(int elementId) const override
    {
        // The count changes inside a const method, hence the mutable member. Accept and refuse
        // cursors share it, so it tells how many were made but not of which kind.
        ++mCursorsMade;
        return QCursor(Qt::DragMoveCursor);
    }
    QCursor dragRefuseCursor(int elementId) const override
    {
        ++mCursorsMade;
        return QCursor(Qt::ForbiddenCursor);
    }
    void setElementValue(int elementId, int key, int value) override { mIntValues.push_back({elementId, value}); }
    void setElementValue(int elementId, int key, const QString& text) override
    {
        mTextValues.push_back({elementId, text});
    }

    struct Sort
    {
        int column;
        bool ascending;
        bool replace;
        bool operator==(const Sort&) const = default;
    };

    std::vector<int> mElements;
    std::map<int, int> mEditors;
    std::vector<Sort> mSorts;
    bool mAccepts = true;
    mutable int mCursorsMade = 0;
    std::vector<std::pair<int, int>> mIntValues;
    std::vector<std::pair<int, QString>> mTextValues;
};
