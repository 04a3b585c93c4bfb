#pragma once

#include "common/widgets/hvlistviewitem.h"

// A row of a user list: one account, recognised by its run-time type number.
// A row of an account of another regional server has a grey background.
class HVUserListViewItem : public HVListViewItem
{
public:
    static constexpr int kRtti = 1009;

    HVUserListViewItem() : HVListViewItem(kRtti) {}
    explicit HVUserListViewItem(QTreeWidget* parent) : HVListViewItem(parent, kRtti) {}

    void setAccountID(int accountId);
    int accountID() const { return mAccountId; }

private:
    int mAccountId = 0;
};
