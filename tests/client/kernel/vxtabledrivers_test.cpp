/*
 * Checks the column tables that the collection, deck and trade card sources show through their
 * table drivers. A test gives a source its helper, attaches a driver and only then opens a table
 * container, since the columns are checked on the opened table. The expected deck and trade keys
 * are cut from the one collection key list, so an edit to that list reaches several tests. The
 * last test also passes hidden columns from one table to the next through the settings.
 */
#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcmtabledriver.h"
#include "client/kernel/vxdbtabledriver.h"
#include "client/kernel/vxtradetabledriver.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "testsupport/assertions.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The 38 keys in column order. The deck and trade tests reuse the 34 keys from index 4 (key 300)
// on and put their own leading keys in front, so the split at index 4 has to hold when keys are
// added.
const std::vector<int> kCollectionKeys{4039,  4086,  4087,  4088,  300,   24063, 3,     1,     5,     28,
                                       105,   20617, 102,   24051, 20658, 20659, 20657, 20660, 24052, 20650,
                                       20654, 20656, 20642, 20640, 20750, 20749, 20618, 20612, 20613, 20614,
                                       20615, 72,    73,    76,    74,    2,     630,   643};

std::vector<int> keysOf(const HVDataSource& source, int columns)
{
    std::vector<int> keys;
    for (int column = 0; column < columns; ++column)
        keys.push_back(source.keyForColumn(column));
    return keys;
}

// Returns the indices in rising order, so a test can compare the whole list at once; an empty list
// means that the table is read-only throughout.
std::vector<int> editableColumns(HVTable* table)
{
    std::vector<int> columns;
    for (int column = 0; column < table->columnCount(); ++column)
        if (!table->isColumnReadOnly(column))
            columns.push_back(column);
    return columns;
}

class TableDriversTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is constructed, and every test here
    // opens a table.
    void SetUp() override { testApplication(); }

    // The source's table as the screen opens it.
    std::unique_ptr<HVTableContainer> open(HVDataSource& source)
    {
        auto container = std::make_unique<HVTableContainer>(nullptr, "table");
        // The container gets a plain pointer, so the tests declare the source before the
        // container, which is then destroyed first.
        container->setDataSource(&source);
        return container;
    }

    TemporarySettings mSettings;
};

} // namespace

TEST_F(TableDriversTest, CollectionColumnsAndOnlyQuantitiesEditable)
{
    HVCMCardDataSource source(nullptr);
    auto* helper = new VXCardDataSourceHelper;
    source.setHelper(helper);
    auto* driver = new VXCMTableDriver(&source, "cmTableDriver");
    driver->setDataSource(&source);
    std::unique_ptr<HVTableContainer> container = open(source);
    HVTable* table = container->table();
    // Stops the test on a wrong count, since the checks below read columns up to index 37.
    ASSERT_EQ(table->columnCount(), 38);
    EXPECT_EQ(keysOf(source, 38), kCollectionKeys);
    EXPECT_EQ(table->plainColumnLabel(0), "Qty");
    EXPECT_EQ(table->plainColumnLabel(4), "");
    EXPECT_EQ(table->plainColumnLabel(37), "Lore");
    EXPECT_EQ(editableColumns(table), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->columnWidth(1), 55);
    // Cost sorts by its hidden sort key.
    EXPECT_EQ(helper->sortKeyForColumn(5), 24064);
    // Column 7 holds key 1 and sorts by that same key, while column 5 shows 24063 and sorts by
    // 24064.
    EXPECT_EQ(helper->sortKeyForColumn(7), 1);

    source.setCountsEditable(false);
    // The assignment destroys the first container once the second is built, so the check asks the
    // new container for its table and leaves the earlier pointer alone.
    container = open(source);
    EXPECT_EQ(editableColumns(container->table()), std::vector<int>{});
}

TEST_F(TableDriversTest, DeckColumnsLeaveOutTheCollectionCounts)
{
    HVDBCardDataSource source(nullptr);
    source.setHelper(new VXCardDataSourceHelper);
    auto* driver = new VXDBTableDriver(&source, "dbTableDriver");
    driver->setDataSource(&source);
    std::unique_ptr<HVTableContainer> container = open(source);
    ASSERT_EQ(container->table()->columnCount(), 35);
    std::vector<int> expected{4039};
    // Skips 4039, 4086, 4087 and 4088: the one key put in by hand and the remaining 34 make the 35
    // columns asserted above.
    expected.insert(expected.end(), kCollectionKeys.begin() + 4, kCollectionKeys.end());
    EXPECT_EQ(keysOf(source, 35), expected);
}

TEST_F(TableDriversTest, TradeColumnsOfEitherSideAreReadOnly)
{
    for (const bool theirs : {false, true}) {
        HVTradeCardDataSource source(nullptr, theirs ? "theirDS" : "yourDS");
        source.setHelper(new VXCardDataSourceHelper);
        // Compare mode goes with their side and is set before the table is opened.
        source.setCompareMode(theirs);
        auto* driver = new VXTradeTableDriver(&source, theirs ? "theirTableDriver" : "yourTableDriver");
        driver->setDataSource(&source);
        std::unique_ptr<HVTableContainer> container = open(source);
        HVTable* table = container->table();
        ASSERT_EQ(table->columnCount(), 37);
        std::vector<int> expected{4039, 4086, 4087};
        // Of the four leading keys only 4088 is missing here, so 3 + 34 gives 37 columns.
        expected.insert(expected.end(), kCollectionKeys.begin() + 4, kCollectionKeys.end());
        EXPECT_EQ(keysOf(source, 37), expected);
        // Both sides have the same keys; what changes with the side are the labels of columns 0
        // and 2.
        EXPECT_EQ(table->plainColumnLabel(0), theirs ? "They Have" : "Qty");
        EXPECT_EQ(table->plainColumnLabel(2), theirs ? "You Want" : "Trade");
        EXPECT_EQ(editableColumns(table), std::vector<int>{});
    }
}

// The trade tables are built only over the trade screen's sources: any
// other source fails the driver's assertion.
TEST_F(TableDriversTest, TheTradeDriverRefusesASourceOfAnotherKind)
{
    HVCMCardDataSource source(nullptr);
    source.setHelper(new VXCardDataSourceHelper);
    auto* driver = new VXTradeTableDriver(&source, "yourTableDriver");
    driver->setDataSource(&source);
    // The driver takes the wrong source without complaint above; the assertion is expected while
    // the table is opened.
    EXPECT_HV_ASSERT(open(source), "tradeDataSource");
}

// Each driver's column labels are its own texts.
TEST_F(TableDriversTest, EachDriverTranslatesItsLabelsAsItsOwn)
{
    ContextTranslator translator;
    HVCMCardDataSource collection(nullptr);
    HVDBCardDataSource deck(nullptr);
    HVTradeCardDataSource trade(nullptr, "yourDS");
    const struct
    {
        HVCardDataSource* source;
        HVTableDriver* driver;
        const char* lore;
    } cases[] = {
        {&collection, new VXCMTableDriver(&collection, "cmTableDriver"), "VXCMTableDriver|Lore"},
        {&deck, new VXDBTableDriver(&deck, "dbTableDriver"), "VXDBTableDriver|Lore"},
        {&trade, new VXTradeTableDriver(&trade, "yourTableDriver"), "VXTradeTableDriver|Lore"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.lore);
        each.source->setHelper(new VXCardDataSourceHelper);
        each.driver->setDataSource(each.source);
        std::unique_ptr<HVTableContainer> container = open(*each.source);
        HVTable* table = container->table();
        // The tables differ in length (38, 35 and 37 columns), but Lore stands last in each, so
        // the index is taken from the count.
        EXPECT_EQ(table->plainColumnLabel(table->columnCount() - 1), each.lore);
    }
}

TEST_F(TableDriversTest, HiddenColumnsStayHiddenForTheAccountAndIconColumnsApart)
{
    HVCMCardDataSource source(nullptr);
    source.setHelper(new VXCardDataSourceHelper);
    auto* driver = new VXCMTableDriver(&source, "cmTableDriver");
    driver->setDataSource(&source);
    std::unique_ptr<HVTableContainer> container = open(source);
    HVTable* table = container->table();
    // As the header menu does: hide, then store.
    table->setColumnHidden(9, true);
    table->setColumnHidden(27, true);
    // What is stored is a list of labels, not of indices, so a stored label has to lead back to
    // one column only.
    HVSettings::instance()->writeAccountEntry(table->settingsKey(), table->hiddenColumnLabels());

    container = open(source);
    std::vector<int> hidden;
    for (int column = 0; column < container->table()->columnCount(); ++column)
        if (container->table()->isColumnHidden(column))
            hidden.push_back(column);
    // Comparing the whole list also proves that no further column was hidden along with these two.
    EXPECT_EQ(hidden, (std::vector<int>{9, 27}));
}
