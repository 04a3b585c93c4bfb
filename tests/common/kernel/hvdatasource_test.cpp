/*
 * Tests the data source base class through a small subclass whose elements are a plain list of ids
 * and sizes. A test fills that list, connects the source to a canvas or a table container,
 * rebuilds, and reads back sprite positions, rows, columns or filter results. Requested updates
 * are deferred to the event loop, so events are processed between a request and its check, while
 * direct calls such as updateAllElements take effect at once. Counters in the subclass tell how
 * often the base class asked for its elements. The expected positions rest on the fixture's margin
 * of 4 and spacing of 2.
 */
#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/ui/hvscreen.h"
#include "common/all/valuedata.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "testsupport/canvasfixture.h"
#include "testsupport/messagecapture.h"

#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A record of the pipeline with one integer under key 1.
class Record : public Sortable
{
public:
    explicit Record(int value) : mValue(value) {}
    bool getSortValue(int32_t key, ValueData& value) const override
    {
        // A key the record does not know answers false and leaves the value as it was.
        if (key != 1)
            return false;
        value.setInteger(mValue);
        return true;
    }
    int mValue;
};

// Elements of given sprite sizes, shown in the order of the list; cells
// are their ids and keys as text.
class SizedDataSource : public HVDataSource
{
public:
    SizedDataSource() : HVDataSource(nullptr) {}

    void dataChanged() override {}
    // Goes through the layout listing and so raises its counter too.
    void getAllElementIDs(std::vector<int>& ids) override { getLayoutElementIDs(ids); }
    void getLayoutElementIDs(std::vector<int>& ids) override
    {
        ++mLayoutListings;
        // The hook runs inside the listing, before an id is added, which lets a test start another
        // layout while one is under way.
        if (mDuringListing)
            mDuringListing();
        for (const auto& [id, size] : mElements)
            ids.push_back(id);
    }
    void getSpriteElementIDs(std::vector<int>& ids) override
    {
        // One sprite listing also counts as a layout listing, because the ids come from there.
        // Tests on mLayoutListings have to read it after pending updates are done.
        ++mSpriteListings;
        getLayoutElementIDs(ids);
    }
    // Element 9 under key 200 reads "9:200", so a cell's text tells which element and which key
    // filled it.
    QString getElementText(int elementId, int key) override { return QString("%1:%2").arg(elementId).arg(key); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override
    {
        for (const auto& [id, size] : mElements)
            if (id == elementId) {
                auto* sprite = new SolidItem(container, size);
                // Looking up an id without an entry inserts 0, so sprites stay upright unless a
                // test gave a rotation before they were created.
                sprite->setRotation(mRotations[id]);
                return sprite;
            }
        // An id that is not in the list has no sprite.
        return nullptr;
    }
    void updateCanvasElement(int elementId, int key) override { mCanvasUpdates.push_back(elementId); }
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override
    {
        HVTable* table = getTableContainer()->table();
        // The column is looked up by key because columns can move. The table takes ownership of
        // the new item and deletes the one it replaces.
        table->setItem(row, columnForKey(key), new QTableWidgetItem(getElementText(elementId, key)));
    }
    int cellAlignment(int key) override { return 0x1; }
    void collectSortables(SortableList& records) override
    {
        // Hands out pointers into mRecords, so the vector must not grow or shrink while the
        // pipeline is running.
        for (Record& record : mRecords)
            records.push_back(&record);
    }
    bool prepareFilter(FilterCriteriaList&, FilterCriteriaList&, SortCriteriaList&, FilterCriteriaList&,
                       SortableList& result) override
    {
        // With nothing prepared this answers true and the pipeline collects and filters the
        // records itself. Otherwise it answers false, and the result is what was put in here.
        for (Record* record : mPrepared)
            result.push_back(record);
        return mPrepared.empty();
    }
    void applyFilterResult(const SortableList& records) override
    {
        mResult.clear();
        for (Sortable* record : records)
            mResult.push_back(static_cast<Record*>(record)->mValue);
    }

    // Ids with their unscaled sprite sizes; the order of the list is the order of the layout.
    std::vector<std::pair<int, QSize>> mElements;
    std::map<int, int> mRotations;
    std::vector<int> mCanvasUpdates;
    std::vector<Record> mRecords;
    std::vector<Record*> mPrepared;
    std::vector<int> mResult;
    int mLayoutListings = 0;
    int mSpriteListings = 0;
    std::function<void()> mDuringListing;
};

class DataSourceTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        HVCanvasView* view = mContainer->getCanvasView();
        // Without scroll bars the viewport keeps the full container width, which the layout
        // numbers below assume.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With these values a first sprite starts at 4, 4, and a container 100 wide leaves 100 - 2
        // * 4 = 92 for the sprites.
        mContainer->setMargin({4, 4});
        mContainer->setSpacing({2, 2});
    }

    void TearDown() override
    {
        // The container lets go of the source before the source is destroyed. This needs a
        // container, so a test that destroys it has to put a new one in its place.
        mContainer->setDataSource(nullptr);
        mSource.reset();
    }

    // The container sized, the elements given, the canvas populated.
    void fill(std::vector<std::pair<int, QSize>> elements, int strategy, QSize containerSize = {100, 200})
    {
        mContainer->resize(containerSize);
        mContainer->setLayoutStrategy(strategy);
        // Work queued by the new size and strategy runs here, before the new elements are in the
        // list.
        processEvents();
        mSource->mElements = std::move(elements);
        mContainer->setDataSource(mSource.get());
        mContainer->rebuild();
        processEvents();
    }

    QPoint at(int id) const
    {
        const HVCanvasItem* sprite = mSource->spriteForElement(id);
        // A placed sprite starts at the margin or beyond, so -1, -1 cannot be mistaken for a
        // position.
        return sprite ? QPoint(sprite->getX(), sprite->getY()) : QPoint(-1, -1);
    }

    QSize canvasSize() const { return mContainer->getCanvasView()->minimumCanvasSize(); }

    std::unique_ptr<SizedDataSource> mSource = std::make_unique<SizedDataSource>();
};

TEST_F(DataSourceTest, RequestsInOnePassYieldOneRun)
{
    fill({{1, {10, 10}}}, HVDataSource::kFlowLayout);
    // Counted from here, since filling the canvas has already listed the sprites.
    const int before = mSource->mSpriteListings;
    mSource->requestUpdateAllElements();
    mSource->requestUpdateAllElements();
    processEvents();
    EXPECT_EQ(mSource->mSpriteListings, before + 1);
    // A request after the finished pass has to start a new one, which shows that the pending state
    // is cleared when the pass runs.
    mSource->requestUpdateAllElements();
    processEvents();
    EXPECT_EQ(mSource->mSpriteListings, before + 2);

    // Read after the updates have run, because their sprite listings raise this counter as well.
    // The five requests below then add exactly one.
    const int layouts = mSource->mLayoutListings;
    for (int request = 0; request < 5; ++request)
        mSource->requestPerformLayout();
    processEvents();
    EXPECT_EQ(mSource->mLayoutListings, layouts + 1);
}

TEST_F(DataSourceTest, UpdatingAnElementWithoutAContainerDoesNothing)
{
    // Without a container the call is dropped rather than kept for later: after the canvas is
    // filled, the list holds just the one update made then.
    mSource->updateElement(3, 1);
    EXPECT_TRUE(mSource->mCanvasUpdates.empty());
    fill({{3, {10, 10}}}, HVDataSource::kFlowLayout);
    mSource->updateElement(3, 1);
    EXPECT_EQ(mSource->mCanvasUpdates, std::vector<int>{3});
}

TEST_F(DataSourceTest, ATableGetsOneRowPerElement)
{
    HVTableContainer tables(nullptr);
    tables.setDataSource(mSource.get());
    mSource->addColumn(&tables, 100, 0, "Name");
    mSource->addColumn(&tables, 200, 1, "Count");
    const struct {
        std::vector<int> ids;
        int rows;
    } cases[] = {{{5, 9, 2}, 3}, {{7}, 1}, {{}, 0}};
    // More rows than the first case needs, so the rebuild has to remove rows as well as fill them.
    // The cases go on shrinking, from 3 rows to 1 to none.
    tables.table()->setRowCount(6);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.rows);
        mSource->mElements.clear();
        for (const int id : each.ids)
            mSource->mElements.push_back({id, {1, 1}});
        tables.rebuild();
        processEvents();
        ASSERT_EQ(tables.table()->rowCount(), each.rows);
        for (int row = 0; row < each.rows; ++row) {
            EXPECT_EQ(mSource->rowForElement(each.ids[row]), row);
            EXPECT_EQ(mSource->elementForRow(row), each.ids[row]);
            EXPECT_EQ(tables.table()->item(row, 1)->text(), QString("%1:200").arg(each.ids[row]));
        }
    }
    // The last case left the table empty, so element 5, in row 0 during the first case, has no row
    // any more.
    EXPECT_EQ(mSource->rowForElement(5), -1);
    EXPECT_EQ(tables.table()->horizontalHeaderItem(1)->text(), "Count");
}

// A changed element refreshes its own cell at once; one the table has no row
// for yet comes in with the rebuild of the next pass.
TEST_F(DataSourceTest, AChangedElementRefreshesItsCellOrBringsItsRowNextPass)
{
    HVTableContainer tables(nullptr);
    tables.setDataSource(mSource.get());
    mSource->addColumn(&tables, 100, 0, "Name");
    mSource->addColumn(&tables, 200, 1, "Count");
    mSource->mElements = {{5, {1, 1}}, {9, {1, 1}}};
    tables.rebuild();
    processEvents();
    HVTable* table = tables.table();
    // Overwrites three of the four cells, so that a cell filled again can be told from one left
    // alone.
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}})
        table->item(row, column)->setText("stale");
    // Key 100 is column 0 and element 9 is in row 1, so just that cell changes. Its neighbour
    // under key 200 and the row above stay stale.
    mSource->updateElement(9, 100);
    EXPECT_EQ(table->item(1, 0)->text(), "9:100");
    EXPECT_EQ(table->item(1, 1)->text(), "stale");
    EXPECT_EQ(table->item(0, 0)->text(), "stale");

    mSource->mElements.push_back({7, {1, 1}});
    mSource->updateElement(7, 200);
    // The new element has no row yet and the direct call does not add one; the row count grows in
    // the pass below.
    EXPECT_EQ(table->rowCount(), 2);
    processEvents();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(mSource->rowForElement(7), 2);
    EXPECT_EQ(table->item(2, 1)->text(), "7:200");
}

TEST_F(DataSourceTest, MovingAColumnRenumbersTheOthers)
{
    // Keys 10 to 13 start in columns 0 to 3. Moving column 1 to 4, one past the last, puts key 11
    // into column 3 and shifts 12 and 13 one to the left. Moving 3 to 0 shifts the other three to
    // the right, and a move onto itself changes nothing.
    const struct {
        int from;
        int to;
        std::map<int, int> columns;
    } cases[] = {
        {1, 4, {{10, 0}, {11, 3}, {12, 1}, {13, 2}}},
        {3, 0, {{10, 1}, {11, 2}, {12, 3}, {13, 0}}},
        {2, 2, {{10, 0}, {11, 1}, {12, 2}, {13, 3}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.from);
        SizedDataSource source;
        // No table is involved: the source keeps the mapping between keys and columns itself, and
        // it must agree in both directions.
        for (int column = 0; column < 4; ++column)
            source.addColumn(nullptr, 10 + column, column, QString());
        source.handleColumnMoved(0, each.from, each.to);
        for (const auto& [key, column] : each.columns) {
            EXPECT_EQ(source.columnForKey(key), column) << key;
            EXPECT_EQ(source.keyForColumn(column), key) << column;
        }
    }
}

TEST_F(DataSourceTest, SortingAgainByAKeyMovesItLast)
{
    // Gives the criteria as pairs of key and direction, 1 for ascending and 2 for descending, in
    // their stored order.
    const auto criteria = [this] {
        std::vector<std::pair<int, int>> list;
        for (const SortCriteria* criterion : mSource->sortCriteria())
            list.push_back({criterion->getPropertyKey(), criterion->getDirection()});
        return list;
    };
    // The second argument asks for ascending order, and the third drops the criteria set before.
    mSource->sort(1, true, true);
    mSource->sort(2, false, false);
    EXPECT_EQ(criteria(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    // Key 1 is already in the list. Its old entry goes and a new one, now descending, is added at
    // the end, so a key does not appear twice.
    mSource->sort(1, false, false);
    EXPECT_EQ(criteria(), (std::vector<std::pair<int, int>>{{2, 2}, {1, 2}}));
    mSource->sort(3, true, true);
    EXPECT_EQ(criteria(), (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(DataSourceTest, AVanishedElementLosesItsSprite)
{
    bool deleted = false;
    fill({{1, {10, 10}}, {2, {10, 10}}}, HVDataSource::kFlowLayout);
    ASSERT_NE(mSource->spriteForElement(2), nullptr);
    auto* sprite = static_cast<SolidItem*>(mSource->spriteForElement(2));
    // The sprite sets this flag when it is destroyed, which the test could not find out from the
    // pointer itself.
    sprite->mDeleted = &deleted;
    mSource->mElements.pop_back();
    mSource->updateAllElements();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(mSource->spriteForElement(2), nullptr);
    EXPECT_NE(mSource->spriteForElement(1), nullptr);
}

TEST_F(DataSourceTest, ASpriteThatRendersWhenItsElementVanishesGoesAfterThePaint)
{
    bool deleted = false;
    fill({{1, {10, 10}}}, HVDataSource::kFlowLayout);
    auto* sprite = static_cast<SolidItem*>(mSource->spriteForElement(1));
    sprite->mDeleted = &deleted;
    // The element vanishes while its sprite is still inside its own render call. Deleting the
    // sprite at that point would destroy an object whose method is running, so it leaves the
    // lookup at once and is deleted with the next events.
    sprite->mDuringRender = [this] {
        mSource->mElements.clear();
        mSource->updateAllElements();
    };
    renderCanvas();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(mSource->spriteForElement(1), nullptr);
    processEvents();
    EXPECT_TRUE(deleted);
}

TEST_F(DataSourceTest, ADataSourceThatGoesFirstTakesItsSprites)
{
    bool deleted = false;
    fill({{1, {10, 10}}}, HVDataSource::kFlowLayout);
    static_cast<SolidItem*>(mSource->spriteForElement(1))->mDeleted = &deleted;
    // The container outlives its source here, so the source has to take its sprites off the canvas
    // when it is destroyed.
    mSource.reset();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mContainer->getCanvas()->items().isEmpty());
}

TEST_F(DataSourceTest, ACanvasThatGoesFirstLeavesNoSpriteBehind)
{
    fill({{1, {10, 10}}}, HVDataSource::kFlowLayout);
    // Destroying the canvas destroys its sprites, and the source must forget them and the
    // container, or it would keep dangling pointers.
    mContainer.reset();
    EXPECT_EQ(mSource->spriteForElement(1), nullptr);
    EXPECT_EQ(mSource->getCanvasContainer(), nullptr);
    // TearDown calls the container, so it needs one again.
    mContainer = std::make_unique<HVCanvasContainer>(nullptr);
}

TEST_F(DataSourceTest, FlowLayoutWrapsRows)
{
    // The second sprite starts at 4 + 40 + 2 = 46. A third in that row would start at 88 and end
    // at 128, past the room, so it wraps to 4 + 30 + 2 = 36. The canvas is 46 + 40 + 4 = 90 wide
    // and 36 + 30 + 2 + 4 = 72 high.
    fill({{1, {40, 30}}, {2, {40, 30}}, {3, {40, 30}}}, HVDataSource::kFlowLayout);
    ASSERT_EQ(mContainer->viewportSize().width(), 100);
    EXPECT_EQ(at(1), QPoint(4, 4));
    EXPECT_EQ(at(2), QPoint(46, 4));
    EXPECT_EQ(at(3), QPoint(4, 36));
    EXPECT_EQ(canvasSize(), QSize(90, 72));
    EXPECT_EQ(mSource->spriteForElement(3)->layoutIndex(), 1);
}

TEST_F(DataSourceTest, FlowLayoutInOneRowGivesTheMarginAsWidth)
{
    fill({{1, {20, 10}}, {2, {20, 10}}}, HVDataSource::kFlowLayout);
    EXPECT_EQ(at(2), QPoint(26, 4));
    // No row wraps here and the width is just the margin, where the wrapped rows above gave 90.
    // The height is 4 + 10 + 2 with the margin added.
    EXPECT_EQ(canvasSize(), QSize(4, 16 + 4));
}

TEST_F(DataSourceTest, ColumnLayoutPutsEachElementOnARow)
{
    // The tops follow from the heights and the spacing: 4, then 4 + 10 + 2 = 16, then 16 + 12 + 2
    // = 30. The widest counted sprite gives 4 + 30 = 34.
    fill({{1, {20, 10}}, {2, {30, 12}}, {3, {25, 5}}}, HVDataSource::kColumnLayout);
    EXPECT_EQ(at(1), QPoint(4, 4));
    EXPECT_EQ(at(2), QPoint(4, 16));
    EXPECT_EQ(at(3), QPoint(4, 30));
    // Every element but the last enters the width.
    EXPECT_EQ(canvasSize(), QSize(34 + 4, 37 + 4));
}

TEST_F(DataSourceTest, StripLayoutBottomAlignedStandsOnTheBaseLine)
{
    // Set before filling, because the rebuild in there already does the layout.
    mContainer->setLayoutAlignment(0x20);
    fill({{1, {20, 10}}, {2, {30, 25}}}, HVDataSource::kStripLayout);
    // The lower edges stand at the visible height less the margin of 4, so the sprites of 10 and
    // 25 differ in their tops. The canvas takes the visible height as it is.
    const int visible = mContainer->visibleHeight();
    EXPECT_EQ(at(1), QPoint(4, visible - 4 - 10));
    EXPECT_EQ(at(2), QPoint(26, visible - 4 - 25));
    EXPECT_EQ(canvasSize(), QSize(58 + 4, visible));
}

TEST_F(DataSourceTest, FanLayoutSqueezesOrFallsBackToTheStrip)
{
    // The strip's width is the sum of margin, sprites and a spacing after each, for instance 4 +
    // 45 + 2 + 44 + 2 = 97. The squeezed fan would need 3 * 40 + 2 * 2 = 124 of 92, so its cards
    // overlap with lefts at 4, 30 and 56.
    const struct {
        const char* name;
        std::vector<std::pair<int, QSize>> elements;
        std::vector<QPoint> positions;
        QSize canvas;
    } cases[] = {
        // Available 92: 45 + 2 + 44 = 91 is just below.
        {"just fits: the strip", {{1, {45, 10}}, {2, {44, 10}}}, {{4, 4}, {51, 4}}, {97 + 4, 16 + 4}},
        {"one element: the strip", {{1, {200, 10}}}, {{4, 4}}, {206 + 4, 16 + 4}},
        {"the last wider than the room: the strip", {{1, {40, 10}}, {2, {100, 10}}}, {{4, 4}, {46, 4}},
         {148 + 4, 16 + 4}},
        // Step (92 - 40) / 2 = 26.
        {"squeezed", {{1, {40, 10}}, {2, {40, 10}}, {3, {40, 10}}}, {{4, 4}, {30, 4}, {56, 4}}, {56 + 40 + 4, 16 + 4}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Detached first, since the assignment below destroys the old source. A new one starts
        // without sprites from the previous case.
        mContainer->setDataSource(nullptr);
        mSource = std::make_unique<SizedDataSource>();
        fill(each.elements, HVDataSource::kFanLayout);
        for (size_t index = 0; index < each.positions.size(); ++index)
            EXPECT_EQ(at(each.elements[index].first), each.positions[index]) << index;
        EXPECT_EQ(canvasSize(), each.canvas);
    }
    // The source of the last case, the squeezed fan, is still in place. Its cards overlap, so a
    // later card has to lie above the one before it.
    EXPECT_GT(mSource->spriteForElement(3)->zValue(), mSource->spriteForElement(2)->zValue());
}

// Centred, each card of the squeezed fan hangs half above and half below
// the middle line of the room within the margins.
TEST_F(DataSourceTest, ACentredFanHangsOnTheMiddleLine)
{
    mContainer->setLayoutAlignment(0x40);
    fill({{1, {40, 10}}, {2, {40, 30}}, {3, {40, 10}}}, HVDataSource::kFanLayout);
    // A visible height of 200 gives 96. The cards 10 high then start at 91, and the one 30 high
    // starts at 81.
    const int middle = (mContainer->visibleHeight() - 2 * 4) / 2;
    // Step (92 - 40) / 2 = 26.
    EXPECT_EQ(at(1), QPoint(4, middle - 5));
    EXPECT_EQ(at(2), QPoint(30, middle - 15));
    EXPECT_EQ(at(3), QPoint(56, middle - 5));
    // The tallest card sets the height: it reaches 15 below the middle line, followed by the
    // spacing and the margin.
    EXPECT_EQ(canvasSize(), QSize(56 + 40 + 4, middle + 15 + 2 + 4));
}

TEST_F(DataSourceTest, TheCustomLayoutShowsThePilesTop)
{
    // The elements lie on one another, so the last in the list is the one shown, at the margin.
    // The canvas takes the size of the container.
    fill({{1, {20, 10}}, {2, {20, 10}}, {3, {20, 10}}}, HVDataSource::kCustomLayout, {120, 80});
    EXPECT_FALSE(mSource->spriteForElement(1)->isVisible());
    EXPECT_FALSE(mSource->spriteForElement(2)->isVisible());
    EXPECT_TRUE(mSource->spriteForElement(3)->isVisible());
    EXPECT_EQ(at(3), QPoint(4, 4));
    EXPECT_EQ(mSource->spriteForElement(3)->layoutIndex(), 5);
    EXPECT_EQ(canvasSize(), QSize(120, 80));
}

TEST_F(DataSourceTest, APileThatFitsKeepsEveryCardOpen)
{
    // Element sizes are given unscaled, and the margin and spacing in the expected positions are
    // not scaled with them.
    mContainer->setScale(0.5f);
    // Sprites of 50 by 20 at that scale.
    fill({{1, {100, 40}}, {2, {100, 40}}, {3, {100, 40}}}, HVDataSource::kPileLayout, {100, 300});
    // First offset 30, then 20 + 10 per card.
    EXPECT_EQ(at(1), QPoint(4, 34));
    EXPECT_EQ(at(2), QPoint(4, 64));
    EXPECT_EQ(at(3), QPoint(4, 94));
    // The width is 4 + 50 with the margin added. The last card starts at 94, so the height is 94 +
    // 20 + 2 with the margin added.
    EXPECT_EQ(canvasSize(), QSize(54 + 4, 116 + 4));
}

TEST_F(DataSourceTest, ACrowdedPileStepsByTheRoomLeft)
{
    mContainer->setScale(0.1f);
    mContainer->setLayoutAlignment(0x02);
    // Sprites of 50 by 40 at that scale.
    fill({{1, {500, 400}}, {2, {500, 400}}, {3, {500, 400}}, {4, {500, 400}}}, HVDataSource::kPileLayout,
         {100, 100});
    // available = 100 - (8 + 2 + 6 + 40) = 44; step 44 / 3 = 14.
    EXPECT_EQ(at(1), QPoint(100 - 4 - 50, 10));
    // The step is a whole number, so the remainder of 44 / 3 is dropped. The tops are 10, 24, 38
    // and 52, and the last card ends at 92.
    EXPECT_EQ(at(2), QPoint(46, 24));
    EXPECT_EQ(at(4), QPoint(46, 52));
}

// Sprites of 40 by 50 at that scale, 50 by 40 turned sideways. The piles
// are too long for their containers, and the step is larger than a sideways
// card: the card after a sideways one starts below its whole height, and the
// upright ones share what the open sideways cards leave.
TEST_F(DataSourceTest, ACrowdedPileKeepsItsSidewaysCardsOpen)
{
    mContainer->setScale(0.1f);
    // In the first case the tops run 10, then 10 + 55 = 65, then 65 + 40 + 10 = 115 below the
    // whole sideways card, then 115 + 55 = 170.
    const struct {
        const char* name;
        std::vector<int> sideways;
        int height;
        std::vector<int> tops;
    } cases[] = {
        // available = 226 - (8 + 2 + 6 + 50) = 160; the sideways card keeps
        // 40 + 10 of it, and (160 - 50) / 2 = 55 goes to each upright card.
        {"an upright card last", {2}, 226, {10, 65, 115, 170}},
        // available = 216 - (8 + 2 + 6 + 40) = 160; the last card needs no
        // room below it, so one sideways card is kept: (160 - 50) / 1.
        {"a sideways card last", {2, 4}, 216, {10, 120, 170, 280}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mContainer->setDataSource(nullptr);
        mSource = std::make_unique<SizedDataSource>();
        // Rotations are read when the sprites are created, so they have to be known before the
        // canvas is filled.
        for (const int id : each.sideways)
            mSource->mRotations[id] = 90;
        fill({{1, {400, 500}}, {2, {400, 500}}, {3, {400, 500}}, {4, {400, 500}}}, HVDataSource::kPileLayout,
             {100, each.height});
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(at(id), QPoint(4, each.tops[id - 1])) << id;
    }
}

TEST_F(DataSourceTest, AnUnknownStrategyPlacesNothing)
{
    // Installed before the canvas is filled, as the message comes during the layout in there. The
    // sprite is still created but gets no position.
    MessageCapture messages;
    fill({{1, {20, 10}}}, 7);
    EXPECT_FALSE(mSource->spriteForElement(1)->isPlaced());
    EXPECT_TRUE(messages.contains("Unimplemented layout strategy: 7\n"));
}

TEST_F(DataSourceTest, NestedLayoutsStopAtTheDepthLimit)
{
    fill({{1, {20, 10}}}, HVDataSource::kFlowLayout);
    mSource->mLayoutListings = 0;
    // Each listing starts another layout, which lists again. Without a limit this would recurse
    // until the stack ran out; with it, the outermost run and the nested ones up to the limit each
    // list once.
    mSource->mDuringListing = [this] { mSource->performLayout(); };
    mSource->performLayout();
    EXPECT_EQ(mSource->mLayoutListings, HVDataSource::kMaxLayoutDepth + 1);
}

TEST_F(DataSourceTest, ThePipelineFeedsEachStepsOutputToTheNext)
{
    mSource->mRecords = {Record(3), Record(1), Record(2)};
    FilterCriteriaList none;
    SortCriteriaList noSort;
    // With empty criteria the steps pass the records on unchanged, in the order they were
    // collected.
    mSource->filterPerformed(none, none, noSort, none);
    EXPECT_EQ(mSource->mResult, (std::vector<int>{3, 1, 2}));

    SortCriteria descending;
    descending.setPropertyKey(1);
    descending.setDirection(SortCriteria::kDescending);
    SortCriteriaList sort{&descending};
    mSource->filterPerformed(none, none, sort, none);
    EXPECT_EQ(mSource->mResult, (std::vector<int>{3, 2, 1}));

    // Pre-search puts the records matching its first criterion first, the
    // filter keeps that order, the sort comes last.
    const auto greaterThan = [](int operand) {
        // The criterion stays owned by the returned pointer, while the criteria lists hold plain
        // pointers. The three results below must therefore live until the last run that uses them.
        auto criterion = std::make_unique<FilterCriteria>();
        criterion->setPropertyKey(1);
        criterion->setComparison(2);
        ValueData value;
        value.setInteger(operand);
        criterion->setValue(value);
        return criterion;
    };
    mSource->mRecords = {Record(3), Record(1), Record(2), Record(5)};
    const auto aboveTwo = greaterThan(2);
    const auto aboveZero = greaterThan(0);
    const auto aboveOne = greaterThan(1);
    // From 3, 1, 2, 5 the first criterion brings 3 and 5 to the front and the second adds 1 and 2.
    // The filter for values above 1 then drops the 1, which leaves 3, 5, 2.
    FilterCriteriaList preSearch{aboveTwo.get(), aboveZero.get()};
    FilterCriteriaList filter{aboveOne.get()};
    mSource->filterPerformed(preSearch, filter, noSort, none);
    EXPECT_EQ(mSource->mResult, (std::vector<int>{3, 5, 2}));
    // No direction is set, and the result shows that ascending is the default.
    SortCriteria ascending;
    ascending.setPropertyKey(1);
    SortCriteriaList sortUp{&ascending};
    mSource->filterPerformed(preSearch, filter, sortUp, none);
    EXPECT_EQ(mSource->mResult, (std::vector<int>{2, 3, 5}));

    // A preparation that answers false hands over what it left.
    Record prepared(9);
    mSource->mPrepared = {&prepared};
    mSource->filterPerformed(none, none, sort, none);
    // The four records from before are still in mRecords, yet none of them reaches the result.
    EXPECT_EQ(mSource->mResult, std::vector<int>{9});
}

TEST_F(DataSourceTest, RequestedColumnsFitTheirContentsAfterThePass)
{
    HVTableContainer tables(nullptr);
    tables.setDataSource(mSource.get());
    mSource->addColumn(&tables, 100, 0, "N");
    mSource->mElements = {{123456789, {1, 1}}};
    tables.rebuild();
    processEvents();
    HVTable* table = tables.table();
    // The header would otherwise raise the width of 3 set below to its own minimum.
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->setColumnWidth(0, 3);
    mSource->requestColumnAdjustment(0);
    mSource->requestColumnAdjustment(0);
    // The requests have not changed anything yet; the width grows when the events are processed.
    EXPECT_EQ(table->columnWidth(0), 3);
    processEvents();
    EXPECT_GT(table->columnWidth(0), 3);
}

TEST_F(DataSourceTest, ADragShowsTheSpritesPictureAtItsOffset)
{
    // A container 200 wide keeps both sprites in one row, so the second starts at 4 + 20 + 2 = 26.
    fill({{1, {20, 10}}, {2, {30, 12}}}, HVDataSource::kFlowLayout, {200, 100});
    renderCanvas();
    QLabel label;
    mSource->setupDrag(2, &label);
    EXPECT_EQ(label.pixmap().size(), QSize(30, 12));
    // The offset is the sprite's position less the pointer's, here -4, -4, so the picture stays
    // where the sprite was when it was grabbed.
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(26 - 30, 4 - 8));
    MessageCapture messages;
    QLabel untouched;
    // No sprite has this id: the label keeps its empty picture and a message is logged.
    mSource->setupDrag(9, &untouched);
    EXPECT_TRUE(untouched.pixmap().isNull());
    EXPECT_TRUE(messages.contains("Could not find sprite for 9 to setup drag label"));
}

// A helper that floats no picture, sets the drag up itself and puts the
// hot spot where it is told; with no offset of its own it answers nothing.
class QuietDragHelper : public HVDataSourceHelper
{
public:
    bool showsDragLabel() const override { return false; }
    bool setupDrag(int, QLabel*) override { return true; }
    bool dragOffset(int, const QPoint&, QPoint& offset) const override
    {
        // Answering false leaves the offset alone and sends the source on to its own way of
        // finding one.
        if (!mOffset)
            return false;
        offset = *mOffset;
        return true;
    }
    std::optional<QPoint> mOffset = QPoint(5, 6);
};

TEST_F(DataSourceTest, AHelperDecidesTheDragPictureAndItsHotSpot)
{
    fill({{1, {20, 10}}, {2, {30, 12}}}, HVDataSource::kFlowLayout, {200, 100});
    renderCanvas();
    // The pointer is kept so that the test can clear the helper's offset later on.
    auto* helper = new QuietDragHelper;
    mSource->setHelper(helper);
    EXPECT_FALSE(mSource->showsDragLabel());
    QLabel label;
    mSource->setupDrag(2, &label);
    // The helper answered that it set the drag up itself, so the source did not put the sprite's
    // picture on the label.
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(5, 6));
    helper->mOffset.reset();
    // With the helper silent, the position of the sprite less the pointer counts again.
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(26 - 30, 4 - 8));
}

// A table whose rows hang below the pointer by their id.
class OffsetTableContainer : public HVTableContainer
{
public:
    using HVTableContainer::HVTableContainer;
    QPoint elementOffset(int element, const QPoint& point) const override { return QPoint(-element, 20 - point.y()); }
};

// Without a canvas the hot spot is the table's offset, after the helper's
// own; without any view it is the pointer itself.
TEST_F(DataSourceTest, WithoutACanvasTheTableGivesTheDragHotSpot)
{
    OffsetTableContainer tables(nullptr);
    tables.setDataSource(mSource.get());
    mSource->addColumn(&tables, 100, 0, "N");
    mSource->mElements = {{2, {1, 1}}};
    tables.rebuild();
    processEvents();
    // For element 2 and a pointer at 30, 8 the table answers -2 and 20 - 8 = 12.
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(-2, 12));
    auto* helper = new QuietDragHelper;
    mSource->setHelper(helper);
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(5, 6));
    helper->mOffset.reset();
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(-2, 12));
    // With the table detached and no offset from the helper nothing is left to ask, and the offset
    // is zero.
    tables.setDataSource(nullptr);
    EXPECT_EQ(mSource->dragOffset(2, QPoint(30, 8)), QPoint(0, 0));
}

// A screen that lets nothing be dragged and refuses with a wait cursor.
class StrictScreen : public HVScreen
{
public:
    StrictScreen() : HVScreen(nullptr, "strict") {}
    bool canDrag(int, QObject*, int) const override { return false; }
    QCursor dragRefuseCursor(int) const override { return QCursor(Qt::WaitCursor); }
};

TEST_F(DataSourceTest, TheOwnerScreenAnswersDragQuestions)
{
    // Without an owner screen the source answers itself: element 2 may be dragged, element 0 may
    // not.
    EXPECT_TRUE(mSource->canDrag(2, nullptr, 0));
    EXPECT_FALSE(mSource->canDrag(0, nullptr, 0));
    EXPECT_EQ(mSource->dragRefuseCursor(2).shape(), Qt::ForbiddenCursor);
    {
        // The inner block destroys the screen before the source, so that the checks after it can
        // see the source drop its owner.
        StrictScreen screen;
        mSource->setOwnerScreen(&screen);
        EXPECT_FALSE(mSource->canDrag(2, nullptr, 0));
        EXPECT_EQ(mSource->dragRefuseCursor(2).shape(), Qt::WaitCursor);
        // StrictScreen does not override this cursor, so the base class answers.
        EXPECT_EQ(mSource->dragAcceptCursor(2).shape(), Qt::ArrowCursor);
        // Dropping on empty space is the data source's own answer.
        EXPECT_TRUE(mSource->canDropOnEmpty(-1, nullptr, 0));
        EXPECT_FALSE(mSource->canDropOnEmpty(2, nullptr, 0));
    }
    // A screen that went is no owner any more.
    EXPECT_EQ(mSource->ownerScreen(), nullptr);
    EXPECT_TRUE(mSource->canDrag(2, nullptr, 0));
}

} // namespace
