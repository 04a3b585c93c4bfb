#pragma once

#include "common/widgets/hvlistviewitem.h"

// A row of a voter list: a voter, named by its element id, or the power-play
// category's tie-breaker row, whose element id stays 0.
class VXVoterListViewItem : public HVListViewItem
{
public:
    static constexpr int kRtti = 20002;

    explicit VXVoterListViewItem(QTreeWidget* parent) : HVListViewItem(parent, kRtti) {}

    int getElementID() const { return mElementID; }
    void setElementID(int elementID) { mElementID = elementID; }

private:
    int mElementID = 0;
};
