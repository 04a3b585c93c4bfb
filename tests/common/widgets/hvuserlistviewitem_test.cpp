/*
 * Checks that a user row turns grey when its account id carries a region, in the bits from 29 up,
 * that differs from the client's own; an id without region bits stays white.
 */
#include "common/networking/serverregion.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvuserlistviewitem.h"
#include "widgetfixture.h"

namespace {

using UserListViewItemTest = WidgetTest;

TEST_F(UserListViewItemTest, ARowOfAnotherRegionalServerIsGrey)
{
    const QColor kOther("#eeeeee");
    const struct
    {
        int region;
        int accountId;
        QColor background;
    } cases[] = {
        {1, 5, Qt::white},           {1, (1 << 29) | 5, Qt::white}, {1, (2 << 29) | 5, kOther},
        {2, (1 << 29) | 5, kOther},  {0, 7, Qt::white},             {0, (1 << 29) | 7, kOther},
    };
    HVListView list(nullptr, "users");
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.region) + ": " + std::to_string(each.accountId));
        setServerRegion(each.region);
        // The list owns the row from here on and deletes it, so the rows of all cases pile up
        // until the end.
        auto* row = new HVUserListViewItem(&list);
        row->setAccountID(each.accountId);
        EXPECT_EQ(row->rtti(), 1009);
        EXPECT_EQ(row->accountID(), each.accountId);
        EXPECT_EQ(row->backgroundColor(), each.background);
        EXPECT_EQ(row->data(0, Qt::BackgroundRole).value<QBrush>().color(), each.background);
    }
    // The region is shared by the whole process; left at the last case's value it would depend on
    // the order of the table.
    setServerRegion(0);
}

} // namespace
