#pragma once

#include "client/widgets/vxentitylistviewitem.h"

// A row of a voter list: a voter, named by its element id, or the power-play
// category's tie-breaker row, whose element id stays 0.
class VXVoterListViewItem : public VXEntityListViewItem
{
public:
    static constexpr int kRtti = 20002;

    explicit VXVoterListViewItem(QTreeWidget* parent) : VXEntityListViewItem(parent, kRtti) {}
};
