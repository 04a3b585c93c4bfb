/*
 * Checks a card source that joins the database's cards with one stored collection: what it lists
 * and in which order, how many copies it counts, which filter it adds, and how it gives the
 * collection back. Before each test the fixture saves a small catalog and a collection with the id
 * default, holding three copies of one card and two of another. The listing tests collect
 * sortables from a source without a collection; the others load one by its id and then read
 * representations, cells or the summary. The collection store is shared, so a test that swaps a
 * collection must keep cache and references in step.
 */
#include "cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtabledriver.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The pipeline's hooks within reach of the tests.
class ListingSource : public HVDBCardDataSource
{
public:
    ListingSource() : HVDBCardDataSource(nullptr) {}
    using HVDBCardDataSource::collectSortables;
    using HVDBCardDataSource::prepareFilter;
};

// Card ids of a listing.
std::vector<int> idsOf(const SortableList& records)
{
    std::vector<int> ids;
    for (Sortable* record : records)
        ids.push_back(static_cast<Archetype*>(record)->getArchetypeID());
    return ids;
}

// Added to a card's id it gives the id of that card's foil.
constexpr int kFoil = ArchetypeDB::kDerivedIDOffset;

class DBCardDataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPlain = mCatalog.add({1, 1, "Plain"});
        // The two flags tell whether the card comes as a foil and whether it comes without. This
        // one is listed plain only, and mOnlyFoil, with the flags swapped, as a foil only.
        mNoFoil = mCatalog.add({1, 2, "No Foil", 1, false, true});
        // Number 50 is added before number 40, so that the order of adding differs from the order
        // of the numbers.
        mCollector = mCatalog.add({1, 50, "Collector", 20011});
        mLaterCollector = mCatalog.add({1, 40, "Earlier Number", 20011});
        mOnlyFoil = mCatalog.add({2, 1, "Only Foil", 1, true, false});
        mProduct = mCatalog.add({2, 3, "Booster", 1, false, true, 2});
        mLast = mCatalog.add({3, 7, "Last\n<link target=\"msg:12\">Rules</link> <link target=\"http://x\">Web</link>"});
        // The placeholder's id is 999999. It is among the elements of a loaded source but stays
        // out of the collected sortables.
        mCatalog.add({0, 999999, "Pile"});
        mCatalog.save();
        CardCatalog::storeCollection("default", "Kim's Online Collection", {{mPlain, 3}, {mLast, 2}});
    }

    std::unique_ptr<ListingSource> loadedSource()
    {
        auto source = std::make_unique<ListingSource>();
        source->setData(QString("default"));
        return source;
    }

    CardCatalog mCatalog;
    int mPlain = 0;
    int mNoFoil = 0;
    int mCollector = 0;
    int mLaterCollector = 0;
    int mOnlyFoil = 0;
    int mProduct = 0;
    int mLast = 0;
};

// The order is by set, then by number, with a foil right after its own card. The numbers of set 1
// run 1, 2, 40, 50, which puts mLaterCollector before mCollector.
TEST_F(DBCardDataSourceTest, ListsTheDatabaseInCollectorOrder)
{
    for (const bool products : {false, true}) {
        SCOPED_TRACE(products);
        ListingSource source;
        source.setShowProducts(products);
        SortableList records;
        source.collectSortables(records);
        std::vector<int> expected{mPlain,           mPlain + kFoil,     mNoFoil,  mLaterCollector,
                                  mLaterCollector + kFoil, mCollector, mCollector + kFoil, mOnlyFoil + kFoil};
        // Number 3 of set 2 belongs between the foil of number 1 and set 3, not at the end.
        if (products)
            expected.push_back(mProduct);
        expected.insert(expected.end(), {mLast, mLast + kFoil});
        EXPECT_EQ(idsOf(records), expected);
    }
}

// Cards of one set and number are all listed, in the database's order; of
// collector cards sharing them only the later one is.
TEST_F(DBCardDataSourceTest, CardsSharingASetAndNumberFollowTheirRarity)
{
    // Gives a card an id chosen by the test, so that two cards can share a set and a number.
    // release() hands the archetype over to the cache, so it must not be deleted here.
    const auto addAs = [](CardCatalog::Card card, int id) {
        std::unique_ptr<Archetype> archetype = CardCatalog::makeArchetype(card);
        archetype->setArchetypeID(id);
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
    };
    const int first = mCatalog.add({4, 5, "First", 1, false, true});
    const int second = first + 100;
    addAs({4, 5, "Second", 1, false, true}, second);
    const int earlierCollector = mCatalog.add({4, 9, "Earlier Collector", 20011, false, true});
    const int laterCollector = earlierCollector + 100;
    addAs({4, 9, "Later Collector", 20011, false, true}, laterCollector);
    mCatalog.save();
    ListingSource source;
    SortableList records;
    source.collectSortables(records);
    const std::vector<int> ids = idsOf(records);
    // In a shorter list, end minus four would lie before the start. Set 4 sorts last, so the tail
    // is the foil of mLast and three of the four new cards.
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<int>(ids.end() - 4, ids.end()),
              (std::vector<int>{mLast + kFoil, first, second, laterCollector}));
}

// Quantities from a collection file are held on reading and their total
// takes a type of its own.
TEST_F(DBCardDataSourceTest, TheTotalOfHugeQuantitiesIsHeldAndDoesNotOverflow)
{
    auto* collection = new CollectionData;
    collection->setCollectionID("huge");
    collection->setCollectionType(kOfflineCollection);
    for (const int archetype : {mPlain, mLast})
        collection->itemFor(archetype).setQuantityOwned(INT32_MAX);
    // Saving, releasing and then destroying the store leaves only the file, so the source has to
    // read the quantities back instead of meeting the object made here.
    ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
    CollectionDB::instance()->releaseCollection(collection);
    CollectionDB::destroyInstance();

    ListingSource source;
    source.setData(QString("huge"));
    // The long long factor keeps the expected total itself from overflowing.
    EXPECT_EQ(source.getTotalCount(), 2LL * CollectionItem::kMaxQuantity);
}

TEST_F(DBCardDataSourceTest, RepresentationsCountTheCopiesOwned)
{
    std::unique_ptr<ListingSource> source = loadedSource();
    std::vector<int> elements;
    source->getAllElementIDs(elements);
    std::map<int, int> counts;
    for (const int element : elements) {
        HVCardRep* rep = source->getRepForElement(element);
        counts[rep->getArchetypeID()] = rep->getCount();
    }
    // No foil-only card and no product; the placeholder is a card to show.
    const std::map<int, int> expected{{999999, 0}, {mPlain, 3}, {mNoFoil, 0}, {mCollector, 0}, {mLaterCollector, 0}, {mLast, 2}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(source->getTotalCount(), 5);
    EXPECT_EQ(source->getArchetypeIDForDataID(mLast), mLast);

    // Sorting by the copies owned asks this collection.
    source->showAllElements();
    // 4039 is the key of the copies owned. The most copies come first: mPlain with 3, then mLast
    // with 2.
    source->sort(4039, false, true);
    ASSERT_GE(source->topLevelReps().size(), 2u);
    EXPECT_EQ(source->topLevelReps()[0]->getArchetypeID(), mPlain);
    EXPECT_EQ(source->topLevelReps()[1]->getArchetypeID(), mLast);
}

// A kept sort by the copies owned follows the collection the source holds
// now, not the one it held when the sort was set.
TEST_F(DBCardDataSourceTest, ASortByCopiesOwnedFollowsANewCollection)
{
    // This collection turns the ranking round, 1 to 4 instead of 3 to 2, so the top card tells
    // which collection was asked.
    CardCatalog::storeCollection("other", "Kim's Other Collection", {{mPlain, 1}, {mLast, 4}});
    std::unique_ptr<ListingSource> source = loadedSource();
    source->showAllElements();
    source->sort(4039, false, true);
    ASSERT_GE(source->topLevelReps().size(), 2u);
    EXPECT_EQ(source->topLevelReps()[0]->getArchetypeID(), mPlain);
    // sort is not called again from here on, so the new order can come only from the sort that was
    // kept.
    source->setData(QString("other"));
    source->showAllElements();
    source->updateAllElements();
    ASSERT_GE(source->topLevelReps().size(), 2u);
    EXPECT_EQ(source->topLevelReps()[0]->getArchetypeID(), mLast);
    EXPECT_EQ(source->topLevelReps()[1]->getArchetypeID(), mPlain);
}

TEST_F(DBCardDataSourceTest, HoldsOneReferenceOnTheCollectionUntilItGoes)
{
    CollectionDB* store = CollectionDB::instance();
    {
        std::unique_ptr<ListingSource> source = loadedSource();
        CollectionData* held = source->getCollection();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getReferenceCount(), 1);
        // Loading the same id again must not add up: with a count of 2, one reference would stay
        // behind when the source goes.
        source->setData(QString("default"));
        EXPECT_EQ(source->getCollection()->getReferenceCount(), 1);
    }
    // This lookup takes a reference for the test, so a count of 1 means that the source left none.
    CollectionData* fresh = store->getCollection("default");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getReferenceCount(), 1);
    store->releaseCollection(fresh);

    // An id without a stored collection gives an empty listing, not the database's cards with
    // counts of 0.
    ListingSource unknown;
    unknown.setData(QString("nobody"));
    std::vector<int> elements;
    unknown.getAllElementIDs(elements);
    EXPECT_TRUE(elements.empty());
}

// The store's cache came to hold another object of the id than the one the
// source holds: the source gives back its own reference and the one the
// lookup took, and leaves the store's object as it was.
TEST_F(DBCardDataSourceTest, ACollectionTheStoreNoLongerHoldsIsLeakedWithOneReferenceLess)
{
    CollectionDB* store = CollectionDB::instance();
    std::unique_ptr<ListingSource> source = loadedSource();
    CollectionData* held = source->getCollection();
    ASSERT_NE(held, nullptr);
    // removeFromCache uses up one reference. The extra one pays for that, and the 1 left is the
    // source's own.
    held->addReference();
    store->removeFromCache(held);
    ASSERT_EQ(held->getReferenceCount(), 1);
    auto* cached = new CollectionData;
    cached->setCollectionID("default");
    ASSERT_TRUE(store->addToCache(cached));
    {
        // The message comes while the source is destroyed, so the capture has to be in place
        // first.
        MessageCapture messages;
        source.reset();
        EXPECT_EQ(std::count(messages.texts().begin(), messages.texts().end(), "leaking collection default"), 1);
    }
    EXPECT_EQ(held->getReferenceCount(), 0);
    // The store no longer holds this object and does not free it, so the test does.
    delete held;
    EXPECT_EQ(cached->getReferenceCount(), 1);
    EXPECT_EQ(store->getCollection("default"), cached);
    // The lookup above made the count 2. The first release brings it back to 1, and the second
    // gives up the last reference, for which the store returns true.
    store->releaseCollection(cached);
    EXPECT_TRUE(store->releaseCollection(cached));
}

// With a search to run, the source adds a filter for owned cards unless the preference is stored
// as true; a missing preference counts as false. With no criteria at all prepareFilter returns
// false.
TEST_F(DBCardDataSourceTest, OwnershipFilterFollowsThePreference)
{
    std::unique_ptr<ListingSource> source = loadedSource();
    Archetype* owned = ArchetypeDB::instance().getArchetype(mPlain);
    Archetype* unowned = ArchetypeDB::instance().getArchetype(mNoFoil);
    struct Case {
        const char* name;
        int preference; // -1: not stored
        bool withSearch;
        bool withOwnedFilter;
        bool runs;
        bool addsFilter;
    };
    const Case cases[] = {
        {"no criteria", -1, false, false, false, false},
        {"preference missing", -1, true, false, true, true},
        {"preference false", 0, true, false, true, true},
        {"preference true", 1, true, false, true, false},
        {"owned filter present", -1, false, true, true, false},
    };
    // What a row writes stays stored for the rows after it, so the row that needs the preference
    // missing stands before the first one that writes it.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.preference >= 0)
            HVSettings::instance()->writeAccountEntry("/prefs/deckOwnership", each.preference == 1);
        FilterCriteria search;
        FilterCriteria ownedFilter;
        ownedFilter.setPropertyKey(4039);
        FilterCriteriaList preSearch;
        FilterCriteriaList filter;
        FilterCriteriaList searches;
        SortCriteriaList sort;
        if (each.withSearch)
            searches.push_back(&search);
        if (each.withOwnedFilter)
            filter.push_back(&ownedFilter);
        const size_t before = filter.size();
        SortableList result;
        EXPECT_EQ(source->prepareFilter(preSearch, filter, sort, searches, result), each.runs);
        ASSERT_EQ(filter.size(), before + (each.addsFilter ? 1 : 0));
        if (each.addsFilter) {
            // The list holds plain pointers, so the test takes over the criterion the source
            // added. The test's own criteria live on the stack and must not be freed this way.
            std::unique_ptr<FilterCriteria> added(filter.back());
            EXPECT_EQ(added->getPropertyKey(), 4039);
            EXPECT_TRUE(added->matches(owned));
            EXPECT_FALSE(added->matches(unowned));
        }
    }
}

TEST_F(DBCardDataSourceTest, TableCellsLoseLineBreaksAndMessageLinks)
{
    // The widgets below need an application object before the first of them is made.
    testApplication();
    std::unique_ptr<ListingSource> source = loadedSource();
    HVTableDriver driver(nullptr, "driver");
    driver.setDataSource(source.get());
    HVTableContainer container(nullptr);
    container.setDataSource(source.get());
    container.rebuild();
    driver.addColumn(Archetype::kTitleKey, "Title", 0);
    driver.addColumn(4039, "Owned", 0);
    HVCardRep* last = source->getRepForDataID(mLast);
    source->fillTableCell(0, last->getElementID(), Archetype::kTitleKey, false);
    source->fillTableCell(0, last->getElementID(), 4039, false);
    HVTable* table = container.table();
    ASSERT_NE(table->item(0, 0), nullptr);
    // The line break becomes a space, and the message link's opening tag and both closing tags go.
    // The web link's opening tag stays in the text.
    EXPECT_EQ(table->item(0, 0)->text(), QString("Last Rules <link target=\"http://x\">Web"));
    EXPECT_EQ(table->item(0, 1)->text(), QString("2"));
}

// French names of the summary.
class SummaryTranslator : public QTranslator
{
public:
    // Goes by the text alone and ignores the context. A null string tells Qt that there is no
    // translation, and the source text is used.
    QString translate(const char* context, const char* text, const char* disambiguation, int n) const override
    {
        const QString source = QString::fromUtf8(text);
        if (source == "%1's Online Collection")
            return "Collection en ligne de %1";
        if (source == "%1's Trade Collection")
            return "Echange de %1";
        if (source == "%1\n(%2 Cards)")
            return "%1\n(%2 cartes)";
        if (source == "%1\n(%2 Cards and Products)")
            return "%1\n(%2 cartes et produits)";
        return QString();
    }
    // The base class counts as empty until translations are loaded, and this one has them in code.
    bool isEmpty() const override { return false; }
};

TEST_F(DBCardDataSourceTest, SummaryNamesTheCollectionAndItsTotal)
{
    testApplication();
    SummaryTranslator translator;
    QCoreApplication::installTranslator(&translator);
    struct Case {
        const char* name;
        bool products;
        const char* summary;
    };
    // The pattern has to fit the whole name: with a word after it the third name stays as it is,
    // while its total is still translated.
    const Case cases[] = {
        {"Kim's Online Collection", false, "Collection en ligne de Kim\n(5 cartes)"},
        {"Kim's Trade Collection", true, "Echange de Kim\n(5 cartes et produits)"},
        {"Binder's Online Collection Two", false, "Binder's Online Collection Two\n(5 cartes)"},
        // A place marker in the name is the player's text, not the total's place.
        {"Kim%1's Online Collection", false, "Collection en ligne de Kim%1\n(5 cartes)"},
        // Nor is a bracket in it a tag of the panel title that shows the summary.
        {"<b>Kim</b>'s Trade Collection", false, "Echange de &lt;b&gt;Kim&lt;/b&gt;\n(5 cartes)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The collection cached under this id has to go first, so that the source loads the one
        // stored next and not the name of the row before.
        CollectionDB::instance()->removeFromCache(CollectionDB::instance()->getCollection("default"));
        CardCatalog::storeCollection("default", each.name, {{mPlain, 3}, {mLast, 2}});
        std::unique_ptr<ListingSource> source = loadedSource();
        source->setShowProducts(each.products);
        QStringList summaries;
        QObject::connect(source.get(), &HVDataSource::summaryTextChanged,
                         [&summaries](const QString& text) { summaries.append(text); });
        source->updateSummary();
        // Comparing with a list of one also fails when the summary is sent twice.
        EXPECT_EQ(summaries, QStringList{QString(each.summary)});
    }
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
