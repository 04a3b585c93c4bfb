#pragma once

#include "common/widgets/hvlistviewitem.h"

// A list row that stands for one element of the game, known by its element
// id. A subclass may give its rows a run-time type of their own.
class VXEntityListViewItem : public HVListViewItem
{
public:
    static constexpr int kRtti = 20001;

    explicit VXEntityListViewItem(QTreeWidget* parent = nullptr) : HVListViewItem(parent, kRtti) {}
    explicit VXEntityListViewItem(QTreeWidgetItem* parent) : HVListViewItem(parent, kRtti) {}

    void setEntityID(int entityID) { mEntityID = entityID; }
    int getEntityID() const { return mEntityID; }

protected:
    VXEntityListViewItem(QTreeWidget* parent, int rtti) : HVListViewItem(parent, rtti) {}

private:
    int mEntityID = 0;
};
