/*
 * Exercises the card data source behind a binder: how cards are split into tabs and pages, how
 * counts are edited in a table or shown in info boxes, and how a collection is saved. Tests reach
 * the source through source(), change the page or card size, and call rebuildPages before reading
 * the new grid. Edits go through setElementValue or a real cell editor and end up in the held
 * collection, which the save tests read back from a newly created store. Lock, editing flag and
 * account ID together decide which counts may be changed, so tests set them before building the
 * table or sprite they inspect.
 */
#include "binderfixture.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvtabledriver.h"
#include "common/networking/synch_command/synchronizationcommand_setdesired.h"
#include "common/widgets/hvbinderinfoboxsprite.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Adds nothing to BinderFixture; it gives these tests a suite name of their own.
class CMCardDataSourceTest : public BinderFixture
{
};

// Rows and columns are the whole cards that fit, raised to the minimum where one is given; -1 asks
// for none. Capacity is rows times columns, doubled for a spread.
TEST_F(CMCardDataSourceTest, PageGridFollowsPageCardAndMinimum)
{
    struct Case {
        QSize page;
        QSize card;
        int minRows, minColumns, twoPage, gap;
        int rows, columns, capacity;
    };
    // In the first case 500 / 120 gives 4 columns and 400 / 179 gives 2 rows, so 8 cards. In the
    // first spread each page is 250 - 10 = 240 wide, which holds 2 columns and 2 rows, so again 8
    // over both pages. A card of size zero counts as one pixel each way, hence 400 rows by 500
    // columns.
    const Case cases[] = {
        {{500, 400}, {120, 179}, -1, -1, 0, 0, 2, 4, 8},
        // Cards that fit twice still get the three rows asked for.
        {{500, 400}, {120, 179}, 3, -1, 0, 0, 3, 4, 12},
        {{500, 400}, {120, 179}, -1, 5, 0, 0, 2, 5, 10},
        // A spread: each page half the width less the gap.
        {{500, 400}, {120, 179}, -1, -1, 1, 10, 2, 2, 8},
        {{500, 400}, {80, 130}, -1, -1, 1, 10, 3, 3, 18},
        // Cards larger than the page, or no page at all, still give one cell.
        {{500, 400}, {600, 900}, -1, -1, 0, 0, 1, 1, 1},
        {{0, 0}, {120, 179}, -1, -1, 1, 10, 1, 1, 2},
        {{500, 400}, {0, 0}, -1, -1, 0, 0, 400, 500, 200000},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.page.width() << "x" << each.page.height() << " card "
                                        << each.card.width() << "x" << each.card.height() << " spread "
                                        << each.twoPage << " min " << each.minRows << "," << each.minColumns);
        SizedBinder& binder = showBinder(each.page, each.twoPage, each.gap);
        binder.setCardSize(each.card);
        source().setMinimumGrid(each.minRows, each.minColumns);
        // The new card size and minimum are both in place before the pages are rebuilt, so the
        // grid read below reflects the two together.
        source().rebuildPages();
        EXPECT_EQ(source().getRows(), each.rows);
        EXPECT_EQ(source().getColumns(), each.columns);
        EXPECT_EQ(source().pageCapacity(), each.capacity);
        // Drops the source so that the minimum grid set here does not carry over into the next
        // case.
        mSource.reset();
    }
}

// The layout the paging tests build on: tabs 0 and 3 are empty, tab 1 has one card, tab 2 sixteen
// and tab 4 two.
TEST_F(CMCardDataSourceTest, CardsFillTabsBySet)
{
    const std::vector<int> tabOne{elementOf(mSetZero)};
    EXPECT_EQ(source().tabEntries(0), std::vector<int>{});
    EXPECT_EQ(source().tabEntries(1), tabOne);
    EXPECT_EQ(source().tabEntries(2).size(), 16u);
    EXPECT_EQ(source().tabEntries(3), std::vector<int>{});
    EXPECT_EQ(source().tabEntries(4), (std::vector<int>{elementOf(mSetThree[0]), elementOf(mSetThree[1])}));
}

TEST_F(CMCardDataSourceTest, EnteringATabAtItsEndShowsItsLastFullPage)
{
    showBinder({500, 400});
    ASSERT_EQ(source().pageCapacity(), 8);
    // Sixteen cards at eight a page make pages 0 and 1, so entering at the end shows cards 8 to
    // 15. Entering with false starts at page 0.
    source().setCurrentTab(2, true);
    EXPECT_EQ(source().currentPage(), 1);
    EXPECT_EQ(pageIDs(), tabSlice(2, 8, 16));
    EXPECT_EQ(mBinder->currentSet(), 2);
    source().setCurrentTab(2, false);
    EXPECT_EQ(pageIDs(), tabSlice(2, 0, 8));
    for (const int id : tabSlice(2, 0, 8))
        EXPECT_NE(source().spriteForElement(id), nullptr) << id;
    // Card 8 was on the page shown before; turning back to page 0 leaves it without a sprite, as
    // only cards of the visible page have one.
    EXPECT_EQ(source().spriteForElement(tabSlice(2, 8, 9)[0]), nullptr);
}

TEST_F(CMCardDataSourceTest, PagingRunsThroughTheFilledTabs)
{
    showBinder({500, 400});
    struct Step {
        const char* action;
        int tab, page;
        bool previousArrow, nextArrow;
    };
    // The arrows are expected only where a filled tab or another page lies that way, so tab 1 has
    // no previous arrow although tab 0 exists. Paging past either end changes nothing. Going back
    // from tab 4 skips tab 3 and lands on page 1 of tab 2, its last, not its first.
    const Step steps[] = {
        {"tab 1", 1, 0, false, true},
        {"previous", 1, 0, false, true},
        {"next", 2, 0, true, true},
        {"next", 2, 1, true, true},
        // Tab 3 is empty: on to tab 4.
        {"next", 4, 0, true, false},
        {"next", 4, 0, true, false},
        {"previous", 2, 1, true, true},
        {"previous", 2, 0, true, true},
        {"previous", 1, 0, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        const std::string action = step.action;
        if (action == "tab 1")
            source().setCurrentTab(1, false);
        else if (action == "next")
            source().nextPage();
        else
            source().previousPage();
        EXPECT_EQ(source().currentTab(), step.tab);
        EXPECT_EQ(source().currentPage(), step.page);
        EXPECT_EQ(mBinder->isPrevArrowShown(), step.previousArrow);
        EXPECT_EQ(mBinder->isNextArrowShown(), step.nextArrow);
    }
}

TEST_F(CMCardDataSourceTest, SpreadPlacesTheSecondHalfOnTheRightPage)
{
    SizedBinder& binder = showBinder({500, 400}, 1, 10);
    binder.setCardSize({80, 130});
    source().rebuildPages();
    ASSERT_EQ(source().pageCapacity(), 18);
    // Each page is 240 by 400 with 3 by 3 cells, so cells are 80 wide and 400 / 3 = 133 high.
    // Index 4 is the middle cell, at 80, 133. Index 9 opens the right page, which starts at 250 +
    // 10 = 260, and index 13 is its middle cell, at 260 + 80 = 340.
    const std::pair<int, QPoint> cases[] = {
        {0, {0, 0}}, {4, {80, 133}}, {8, {160, 266}}, {9, {260, 0}}, {13, {340, 133}}, {17, {420, 266}},
    };
    for (const auto& [index, position] : cases)
        EXPECT_EQ(source().pagePosition(index), position) << index;
    source().setCurrentTab(2, false);
    settleBinder();
    const QRect area = binder.cardArea();
    EXPECT_EQ(area, QRect(10, 10, 500, 400));
    // Entry 9 is the first card of the right page. pagePosition is relative to the card area, so
    // the sprite's own coordinates also include the area's corner at 10, 10.
    HVCanvasItem* tenth = source().spriteForElement(source().tabEntries(2)[9]);
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(QPoint(tenth->getX(), tenth->getY()), area.topLeft() + QPoint(260, 0));
    EXPECT_EQ(tenth->layoutIndex(), HVDataSource::kBinderLayout);
}

TEST_F(CMCardDataSourceTest, PagesShrinkAndGrowWithTheirSprites)
{
    SizedBinder& binder = showBinder({500, 400});
    source().setCurrentTab(2, false);
    const std::vector<int> firstPage = tabSlice(2, 0, 8);
    // Doubling the width leaves 2 columns and 2 rows: the first four cards keep a sprite and the
    // other four must lose theirs.
    binder.setCardSize({240, 179});
    source().rebuildPages();
    ASSERT_EQ(source().pageCapacity(), 4);
    for (std::size_t index = 0; index < firstPage.size(); ++index)
        EXPECT_EQ(source().spriteForElement(firstPage[index]) != nullptr, index < 4) << index;
    // Back at the old size, the page holds eight again, and the sprites dropped above must return.
    binder.setCardSize({120, 179});
    source().rebuildPages();
    for (const int id : firstPage)
        EXPECT_NE(source().spriteForElement(id), nullptr) << id;
    // On the second page, pages big enough for the whole tab show its first.
    source().nextPage();
    ASSERT_EQ(source().currentPage(), 1);
    // 500 / 60 gives 8 columns and 400 / 90 gives 4 rows, so a page takes 32 cards. Page 1 would
    // start at card 32 of a tab of 16, so the source falls back to page 0.
    binder.setCardSize({60, 90});
    source().rebuildPages();
    EXPECT_EQ(source().currentPage(), 0);
    EXPECT_EQ(pageIDs(), tabSlice(2, 0, 16));
}

TEST_F(CMCardDataSourceTest, FilteringBackToAnEmptyTabTurnsBack)
{
    showBinder({500, 400});
    source().setCurrentTab(4, false);
    // Only the first sixteen listed cards remain: tab 4 empties.
    SortableList records;
    for (const int id : mSetOne)
        records.push_back(ArchetypeDB::instance().getArchetype(id));
    // With tab 4 empty the source turns back to the nearest filled tab, 2, and enters it at its
    // end, on page 1.
    source().applyFilterResult(records);
    EXPECT_EQ(source().currentTab(), 2);
    EXPECT_EQ(source().currentPage(), 1);
    // Two cards on a page of eight: the page past the end goes back to 0.
    source().setCurrentTab(2, true);
    // Eight cards fill page 0 exactly, so page 1 would start just past the last card.
    source().applyFilterResult({records.begin(), records.begin() + 8});
    EXPECT_EQ(source().currentPage(), 0);
    EXPECT_EQ(pageIDs().size(), 8u);
}

// A table of the four count columns on the source, made writable as the
// collection's driver makes it.
class CountTable
{
public:
    // The table is made writable and the source is attached to driver and container before the
    // columns are added. The order of the keys fixes the column numbers the tests use: 4039 is
    // column 0, the owned count, and 4086 is column 1, the wanted count; columns 2 and 3 show the
    // difference of the two, each way round.
    explicit CountTable(HVCMCardDataSource& source)
    {
        container.table()->setReadOnly(false);
        driver.setDataSource(&source);
        container.setDataSource(&source);
        container.rebuild();
        for (const int key : {4039, 4086, 4087, 4088})
            driver.addColumn(key, QString::number(key), 0);
        settleBinder();
    }
    HVTable* table() { return container.table(); }

    // Types the text into the cell's editor and presses Return.
    void type(int row, int column, const QString& text)
    {
        container.show();
        HVTable* cells = table();
        cells->setCurrentCell(row, column);
        // Opens the cell's editor as a child of the viewport, where the next line looks for it. If
        // no editor opens, the assertion ends only this helper, and the calling test runs on.
        cells->editItem(cells->item(row, column));
        auto* editor = cells->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting the old text makes the first typed character replace it instead of adding to
        // it.
        editor->selectAll();
        for (const QChar character : text) {
            // The line edit inserts the text carried by the event, so the key code can stay
            // unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(editor, &press);
        }
        // Return commits the edit; the events this sets off are settled before the caller reads
        // the cells.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        settleBinder();
    }

    // Declared before the container, so it is destroyed after it.
    HVTableDriver driver{nullptr, "driver"};
    HVTableContainer container{nullptr};
};

TEST_F(CMCardDataSourceTest, TypingACountIntoACardWithoutItemCreatesIt)
{
    CountTable counts(source());
    const int element = elementOf(mSetOne[5]);
    const int row = source().rowForElement(element);
    ASSERT_GE(row, 0);
    // The test needs a card the collection has no item for, or it would not show the item being
    // created.
    ASSERT_EQ(source().heldCollection()->getItem(mSetOne[5]), nullptr);
    counts.type(row, 0, "3");
    const CollectionItem* item = source().heldCollection()->getItem(mSetOne[5]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getArchetypeID(), mSetOne[5]);
    EXPECT_EQ(item->getQuantityOwned(), 3);
    EXPECT_EQ(item->getQuantityDesired(), 0);
    EXPECT_EQ(counts.table()->item(row, 0)->text(), "3");
    // Column 2 is owned less wanted, 3 - 0, and column 3 the reverse, 0 - 3. With 5 wanted they
    // become 3 - 5 = -2 and 5 - 3 = 2.
    EXPECT_EQ(counts.table()->item(row, 2)->text(), "3");
    EXPECT_EQ(counts.table()->item(row, 3)->text(), "-3");
    counts.type(row, 1, "5");
    // Read through the pointer fetched earlier: the second edit must update the same item, not
    // replace it.
    EXPECT_EQ(item->getQuantityDesired(), 5);
    EXPECT_EQ(counts.table()->item(row, 2)->text(), "-2");
    EXPECT_EQ(counts.table()->item(row, 3)->text(), "2");
    // Only the owned and wanted counts take values.
    source().setElementValue(element, 4087, 9);
    EXPECT_EQ(item->getQuantityOwned(), 3);
    EXPECT_EQ(item->getQuantityDesired(), 5);
}

TEST_F(CMCardDataSourceTest, CountColumnsAreReadOnlyByLockAndLogin)
{
    struct Case {
        bool locked;
        int account;
        bool ownedReadOnly, wantedReadOnly;
    };
    // Account 0 means nobody is logged in. The lock makes the owned count read-only in either
    // case, but the wanted count only without a login. Without the lock both stay editable.
    const Case cases[] = {
        {false, 0, false, false},
        {true, 0, true, true},
        {true, 41, true, false},
        {false, 41, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.locked << " account " << each.account);
        HVSettings::setAccountID(each.account);
        source().setOwnedCountsLocked(each.locked);
        // Built anew for each case, after lock and account are set, so the columns take up that
        // case's state.
        CountTable counts(source());
        HVTable* table = counts.table();
        EXPECT_EQ(table->isColumnReadOnly(0), each.ownedReadOnly);
        EXPECT_EQ(table->isColumnReadOnly(1), each.wantedReadOnly);
        EXPECT_EQ(bool(table->item(0, 0)->flags() & Qt::ItemIsEditable), !each.ownedReadOnly);
        EXPECT_EQ(bool(table->item(0, 1)->flags() & Qt::ItemIsEditable), !each.wantedReadOnly);
    }
    // A source that does not manage the columns leaves them as they are.
    HVSettings::setAccountID(0);
    source().setOwnedCountsLocked(true);
    source().setCountsEditable(false);
    CountTable counts(source());
    // Column 0 is left writable and column 1 is closed by hand. Lock and account alone would close
    // both, so finding them unchanged after populateTable shows that the source kept out of it.
    counts.table()->setColumnReadOnly(1, true);
    source().populateTable(&counts.container);
    EXPECT_FALSE(counts.table()->isColumnReadOnly(0));
    EXPECT_TRUE(counts.table()->isColumnReadOnly(1));
}

// The third row is named after the sign of owned less wanted: 2 - 0 gives Trade 2, while 2 - 5
// gives Need 3. Equal counts, as for the unowned card, read Trade 0.
TEST_F(CMCardDataSourceTest, InfoBoxShowsOwnedWantedAndTradeOrNeed)
{
    const int element = elementOf(mSetOne[0]);
    HVBinderInfoBoxSprite box(nullptr, &source(), element);
    using Row = HVBinderInfoBoxSprite::Row;
    EXPECT_EQ(box.rows(), (QList<Row>{{"Qty", 2}, {"Want", 0}, {"Trade", 2}}));
    source().setElementValue(element, 4086, 5);
    // The same box, not rebuilt, must show the count just changed on the source.
    EXPECT_EQ(box.rows(), (QList<Row>{{"Qty", 2}, {"Want", 5}, {"Need", 3}}));
    HVBinderInfoBoxSprite unowned(nullptr, &source(), elementOf(mSetOne[1]));
    EXPECT_EQ(unowned.rows(), (QList<Row>{{"Qty", 0}, {"Want", 0}, {"Trade", 0}}));
}

TEST_F(CMCardDataSourceTest, InfoBoxButtonsFollowLockEditingAndLogin)
{
    struct Case {
        bool locked, editable;
        int account;
        bool owned, wanted;
    };
    // The plus and minus buttons follow the rule of the count columns: a lock hides those for
    // owned, and those for wanted as well unless an account is set. Switching editing off hides
    // all four, even unlocked and logged in.
    const Case cases[] = {
        {false, true, 0, true, true},
        {true, true, 0, false, false},
        {true, true, 41, false, true},
        {false, false, 41, false, false},
    };
    showBinder({500, 400});
    source().setCurrentTab(2, false);
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.locked << each.editable << " account " << each.account);
        HVSettings::setAccountID(each.account);
        source().setOwnedCountsLocked(each.locked);
        source().setCountsEditable(each.editable);
        // A new sprite for each case, made once the settings are in place; the test owns it and
        // deletes it at the end of the pass.
        auto* sprite = dynamic_cast<HVCardSprite*>(
            source().createSpriteForElement(mBinder.get(), source().tabEntries(2)[0]));
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->infoBox(), nullptr);
        HVBinderInfoBoxSprite* box = sprite->infoBox();
        EXPECT_EQ(box->button(HVBinderInfoBoxSprite::kOwnedMinus)->isVisible(), each.owned);
        EXPECT_EQ(box->button(HVBinderInfoBoxSprite::kOwnedPlus)->isVisible(), each.owned);
        EXPECT_EQ(box->button(HVBinderInfoBoxSprite::kWantMinus)->isVisible(), each.wanted);
        EXPECT_EQ(box->button(HVBinderInfoBoxSprite::kWantPlus)->isVisible(), each.wanted);
        delete sprite;
    }
    source().setShowInfoBoxes(false);
    std::unique_ptr<HVCanvasItem> bare(source().createSpriteForElement(mBinder.get(), source().tabEntries(2)[0]));
    EXPECT_EQ(static_cast<HVCardSprite*>(bare.get())->infoBox(), nullptr);
}

// Adds a record of the commands sent to the server and a way to read a collection back from a new
// store, so tests can tell what a save sent from what it stored.
class CollectionSaveTest : public BinderFixture
{
protected:
    void SetUp() override
    {
        BinderFixture::SetUp();
        ClientApplication::instance()->setCommandObserver([this](const NetworkCommand& command) {
            // The observer gets only a const reference, so a clone is kept for checks after the
            // save has returned.
            sent.emplace_back(static_cast<SynchronizationCommand_SetDesired*>(command.clone()));
        });
    }
    void TearDown() override
    {
        BinderFixture::TearDown();
        // The observer captures this fixture, so the application holding it is deleted before the
        // fixture itself goes.
        delete ClientApplication::instance();
    }

    // The stored collection as a fresh store reads it.
    static std::unique_ptr<CollectionData> reread(const std::string& id)
    {
        // A new store instance has to load the collection again, so the result shows what was
        // saved and not what was still held in memory. Callers drop the source first, before the
        // store it works with is destroyed.
        CollectionDB::destroyInstance();
        CollectionData* stored = CollectionDB::instance()->getCollection(id);
        if (!stored)
            return nullptr;
        // The caller gets a copy of its own, which lets the stored collection be released here.
        auto copy = std::make_unique<CollectionData>();
        copy->copyItemsFrom(stored);
        copy->setCollectionType(stored->getCollectionType());
        CollectionDB::instance()->releaseCollection(stored);
        return copy;
    }

    std::vector<std::unique_ptr<SynchronizationCommand_SetDesired>> sent;
};

// An offline collection is saved without any command being sent and without a login.
TEST_F(CollectionSaveTest, OfflineCollectionGoesToTheStore)
{
    source().setElementValue(elementOf(mSetOne[0]), 4086, 4);
    EXPECT_TRUE(source().saveCollection());
    EXPECT_TRUE(sent.empty());
    mSource.reset();
    std::unique_ptr<CollectionData> stored = reread("default");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getItem(mSetOne[0])->getQuantityDesired(), 4);
}

TEST_F(CollectionSaveTest, OnlineCollectionSendsWantedCountsInItemOrderThenStores)
{
    // The items are stored in an order other than the one expected in the command, and the card of
    // set zero is added only by a later edit.
    CardCatalog::storeCollection("41", "Kim's Online Collection", {{mSetThree[1], 1}, {mSetOne[0], 2}},
                                 kOnlineCollection);
    source().setData(QString("41"));
    source().setElementValue(elementOf(mSetThree[1]), 4086, 3);
    source().setElementValue(elementOf(mSetZero), 4086, 1);
    // A refused save sends nothing and keeps the edits: the same counts go out once the account ID
    // is set.
    EXPECT_FALSE(source().saveCollection()) << "nobody is logged in";
    EXPECT_TRUE(sent.empty());
    HVSettings::setAccountID(41);
    EXPECT_TRUE(source().saveCollection());
    ASSERT_EQ(sent.size(), 1u);
    // The whole collection is listed, not just the edited cards, so the item with nothing wanted
    // is sent as 0. The order is that of the items, not of the edits, which began with set three.
    const DesiredQuantityList expected{{mSetZero, 1}, {mSetOne[0], 0}, {mSetThree[1], 3}};
    EXPECT_EQ(sent[0]->getDesired(), expected);
    mSource.reset();
    std::unique_ptr<CollectionData> stored = reread("41");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getItem(mSetThree[1])->getQuantityDesired(), 3);
    EXPECT_EQ(stored->getCollectionType(), kOnlineCollection);
}

TEST_F(CollectionSaveTest, SaveAsNamesTheCollectionAfterThePlainFileName)
{
    QTemporaryDir directory;
    struct Case {
        QString file;
        const char* id;
    };
    // One .vxn ending at most is taken off: old.vxn.vxn becomes old.vxn, and a name without the
    // ending stays as it is.
    const Case cases[] = {
        {"My Binder.vxn", "My Binder"},
        {"trades", "trades"},
        {"old.vxn.vxn", "old.vxn"},
    };
    CollectionDB* store = CollectionDB::instance();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file.toStdString());
        ASSERT_TRUE(source().saveCollectionAs(directory.filePath(each.file)));
        EXPECT_EQ(source().heldCollection()->getCollectionID(), each.id);
        // The store finds the held collection under its new name, and the
        // old name no more.
        EXPECT_EQ(store->getCollection(each.id), source().heldCollection());
        // getCollection above took a hold on the collection, which must be given back here.
        store->releaseCollection(source().heldCollection());
        // Import refuses a file whose collection is already held under the same ID. The same call
        // succeeds further down, once source and store have been replaced.
        EXPECT_EQ(store->importCollectionFile(directory.filePath(each.file).toStdString()), nullptr);
        // The store saves it again under that name.
        EXPECT_TRUE(source().saveCollection());
    }
    // The first path has no file name and the second leads into a folder that does not exist.
    // Neither failure may rename the held collection or lose it from the store.
    EXPECT_FALSE(source().saveCollectionAs(directory.filePath("folder/")));
    EXPECT_FALSE(source().saveCollectionAs(directory.filePath("missing/trades.vxn")));
    EXPECT_EQ(source().heldCollection()->getCollectionID(), "old.vxn");
    EXPECT_EQ(store->getCollection("old.vxn"), source().heldCollection());
    store->releaseCollection(source().heldCollection());
    // The collection the manager opened with is as it was stored.
    CollectionData* opened = store->getCollection("default");
    ASSERT_NE(opened, nullptr);
    // Saving under a new name must leave the stored default as a separate collection, not another
    // name for the held one.
    EXPECT_NE(opened, source().heldCollection());
    EXPECT_EQ(opened->getCollectionID(), "default");
    store->releaseCollection(opened);
    // Source and store both go, so nothing is held under the saved names and the files can be
    // imported.
    mSource.reset();
    CollectionDB::destroyInstance();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file.toStdString());
        CollectionData* imported =
            CollectionDB::instance()->importCollectionFile(directory.filePath(each.file).toStdString());
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported->getCollectionID(), each.id);
        EXPECT_EQ(imported->getCollectionType(), kOfflineCollection);
        // The two owned copies were in the collection before the first save, so finding them shows
        // that the items went into the file and not only the name.
        EXPECT_EQ(imported->getItem(mSetOne[0])->getQuantityOwned(), 2);
        CollectionDB::instance()->releaseCollection(imported);
    }
    EXPECT_NE(reread("My Binder"), nullptr);
}

} // namespace
