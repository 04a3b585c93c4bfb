#include "client/widgets/vxentitylistviewitem.h"

#include "testsupport/qtapplication.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

// Rows of a tree and rows under another row are told apart from the other
// list rows by their type, and carry the element they stand for.
TEST(EntityListViewItemTest, ARowNamesItsElementAndHasTheEntityRowType)
{
    testApplication();
    QTreeWidget tree;
    auto* top = new QTreeWidgetItem(&tree);
    const struct
    {
        const char* name;
        std::function<VXEntityListViewItem*()> make;
    } cases[] = {{"in the tree", [&] { return new VXEntityListViewItem(&tree); }},
                 {"under a row", [&] { return new VXEntityListViewItem(top); }}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXEntityListViewItem* row = entry.make();
        EXPECT_EQ(row->type(), QTreeWidgetItem::UserType + 20001);
        EXPECT_EQ(row->rtti(), 20001);
        EXPECT_EQ(row->getEntityID(), 0);
        row->setEntityID(100042);
        EXPECT_EQ(row->getEntityID(), 100042);
        EXPECT_EQ(row->treeWidget(), &tree);
    }
}
