/*
 * Checks how a table driver adds columns through a data source, and how a source and its helper
 * let go of each other. Driver and container are both given the same source; columns added to the
 * driver then land in the table of the container attached last. The remaining tests call a driver
 * that has no table, and delete source and helper in either order.
 */
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvtabledriver.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "testsupport/qtapplication.h"

#include <QPixmap>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A data source of no elements: the driver's columns are the subject.
class ColumnSource : public HVDataSource
{
public:
    ColumnSource() : HVDataSource(nullptr) {}
    void dataChanged() override {}
    // The ID lists are left as passed in, so the one table row used below comes from the test
    // itself.
    void getAllElementIDs(std::vector<int>& ids) override {}
    void getLayoutElementIDs(std::vector<int>& ids) override {}
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return 65; }
};

TEST(TableDriverTest, WidthsAboveZeroAreFixedAndTheOthersFitTheContent)
{
    testApplication();
    // Declared first, so the source outlives the driver and the containers that are given it.
    ColumnSource source;
    HVTableDriver driver(nullptr, "driver");
    driver.setDataSource(&source);
    HVTableContainer container(nullptr);
    container.setDataSource(&source);
    HVTable* table = container.table();
    // Both 0 and -1 ask for a fit to the content. Columns 0 and 2 hold the same text, so they have
    // to end up equally wide.
    const int widths[] = {0, 120, -1};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(driver.addColumn(100 + index, QString("C%1").arg(index), widths[index]), index);
    EXPECT_EQ(source.keyForColumn(2), 102);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QString("C1"));
    const QString wide(60, QChar('W'));
    // The row has to exist before setItem() can place anything in it. Starting each column at 10
    // makes sure that the widths checked below come from adjustColumns().
    table->setRowCount(1);
    for (int column = 0; column < 3; ++column) {
        table->setColumnWidth(column, 10);
        table->setItem(0, column, new QTableWidgetItem(wide));
    }
    source.adjustColumns();
    // Sixty wide letters need far more than the fixed column's 120 pixels.
    EXPECT_GT(table->columnWidth(0), 120);
    EXPECT_EQ(table->columnWidth(1), 120);
    EXPECT_EQ(table->columnWidth(2), table->columnWidth(0));

    // A second table starts its columns at 0 again.
    HVTableContainer second(nullptr);
    // The driver's count restarts although the first container still exists with its three
    // columns.
    second.setDataSource(&source);
    EXPECT_EQ(driver.columnCount(), 0);
    EXPECT_EQ(driver.addColumn(200, "Again", 50), 0);
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    EXPECT_EQ(driver.addColumn(201, icon, "Icon", 40), 1);
    const QTableWidgetItem* header = second.table()->horizontalHeaderItem(1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QString("Icon"));
    EXPECT_FALSE(header->icon().isNull());
    // The fixed width takes effect as the column is added, without a call of adjustColumns().
    EXPECT_EQ(second.table()->columnWidth(1), 40);
}

TEST(TableDriverTest, WithoutTableNothingIsAdjusted)
{
    HVTableDriver driver(nullptr, "driver");
    // Both calls have to return quietly, even for column 3, which does not exist.
    driver.adjustAllColumns();
    driver.adjustColumn(3);
    EXPECT_EQ(driver.columnCount(), 0);
}

TEST(DataSourceHelperTest, SourceAndHelperForgetEachOtherWhicheverGoesFirst)
{
    auto* source = new ColumnSource;
    // A QPointer turns null when its object is deleted, which shows below that the source deletes
    // its helper.
    QPointer<HVDataSourceHelper> helper = new HVDataSourceHelper;
    source->setHelper(helper);
    EXPECT_EQ(helper->getDataSource(), source);
    EXPECT_EQ(source->nextSpriteID(0), 1);
    EXPECT_EQ(source->nextSpriteID(0), 2);
    delete source;
    EXPECT_TRUE(helper.isNull());

    ColumnSource survivor;
    // Now the helper goes first. The source has to drop its pointer, or its destructor would
    // delete the helper a second time.
    auto* early = new HVDataSourceHelper;
    survivor.setHelper(early);
    delete early;
    EXPECT_EQ(survivor.getHelper(), nullptr);
}

} // namespace
