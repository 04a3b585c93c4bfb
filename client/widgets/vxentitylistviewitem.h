#pragma once

#include "common/widgets/hvlistviewitem.h"

// A list row that stands for one element of the game, known by its element
// id. Rows of this kind and of its subclasses share one run-time type.
class VXEntityListViewItem : public HVListViewItem
{
public:
    static constexpr int kRtti = 20001;

    explicit VXEntityListViewItem(QTreeWidget* parent = nullptr) : HVListViewItem(parent, kRtti) {}
    explicit VXEntityListViewItem(QTreeWidgetItem* parent) : HVListViewItem(parent, kRtti) {}

    void setEntityID(int entityID) { mEntityID = entityID; }
    int getEntityID() const { return mEntityID; }

private:
    int mEntityID = 0;
};
