/*
 * Checks the documents printed from a stored collection: the card pool and the have, want and
 * trade lists. Each test stores a collection under the id "pool", points the screen's data source
 * at it and lets the printer fetch the collection through that screen. Collections are counted by
 * reference, so whoever takes one has to release it, and one test watches that count. The source
 * has to be set before a document is asked for, since without a collection the printer refuses.
 */
#include "cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdeckprinter.h"
#include "common/ui/hvfilterpanelscreen.h"
#include "testsupport/qtapplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A filter-panel screen showing one collection source.
class PoolScreen : public HVFilterPanelScreen
{
public:
    PoolScreen() : HVFilterPanelScreen(nullptr, "poolScreen") {}
    // Hands out a pointer that the screen keeps owning.
    HVDBCardDataSource* cardPoolDataSource() const override { return mSource.get(); }
    std::unique_ptr<HVDBCardDataSource> mSource = std::make_unique<HVDBCardDataSource>(nullptr);
};

class DeckPrinterCollectionTest : public ::testing::Test
{
protected:
    struct Quantities
    {
        int archetype;
        int owned;
        int desired;
    };

    void SetUp() override
    {
        mScout = mCatalog.add({1, 1, "Scout"});
        mRelay = mCatalog.add({1, 2, "Relay <Mk & II>"});
        mBeacon = mCatalog.add({1, 3, "Beacon"});
        mCatalog.save();
        mPrinter.setScreen(&mScreen);
    }

    // Stores the collection under "pool" and shows its cards on the screen.
    void showCollection(const std::vector<Quantities>& quantities, const std::string& name = "Kim's Cards")
    {
        // The collection is held by reference count. Once it is stored, the helper gives up its
        // own reference and must not use the pointer again.
        auto* collection = new CollectionData;
        collection->setCollectionID("pool");
        collection->setCollectionName(name);
        for (const Quantities& each : quantities) {
            CollectionItem& item = collection->itemFor(each.archetype);
            item.setQuantityOwned(each.owned);
            item.setQuantityDesired(each.desired);
        }
        ASSERT_TRUE(CollectionDB::instance()->cacheAndSave(collection));
        CollectionDB::instance()->releaseCollection(collection);
        // The source is given only the id and finds the collection through the database, so the
        // collection has to be stored first.
        mScreen.mSource->setData(QString("pool"));
        mScreen.mSource->showCollectionCards();
    }

    QString document(HVDeckPrinter::CollectionList list)
    {
        QString title;
        HVDeckPrinter::Sections sections;
        EXPECT_TRUE(mPrinter.collectionDocument(list, title, sections));
        return HVDeckPrinter::toHtml(title, sections);
    }

    // Members are built in the order of declaration, and Qt needs its application before any
    // widget, so this has to stay ahead of the screen and the printer.
    QApplication& mApplication = testApplication();
    CardCatalog mCatalog;
    int mScout = 0;
    int mRelay = 0;
    int mBeacon = 0;
    PoolScreen mScreen;
    // Declared after the screen, so it is destroyed first. setScreen makes the screen its parent,
    // and a parent destroyed earlier would try to delete this member.
    HVDeckPrinter mPrinter{nullptr, "deckPrinter"};
};

// A source that names the collection without holding it yet: the document
// looks the collection up and gives it back, every time.
TEST_F(DeckPrinterCollectionTest, ACollectionLookedUpForTheDocumentIsGivenBack)
{
    showCollection({{mScout, 3, 1}});
    mScreen.mSource->releaseCollection();
    // This lookup takes a reference of the test's own, which keeps the collection alive while it
    // is counted and is given back at the end.
    CollectionData* stored = CollectionDB::instance()->getCollection("pool");
    ASSERT_NE(stored, nullptr);
    const int32_t references = stored->getReferenceCount();
    // Three documents make a leak plain: one kept reference per document would raise the count by
    // three.
    for (int printed = 0; printed < 3; ++printed)
        EXPECT_NE(document(HVDeckPrinter::kHaveList).indexOf("Kim's Cards"), -1);
    EXPECT_EQ(stored->getReferenceCount(), references);
    CollectionDB::instance()->releaseCollection(stored);
}

TEST_F(DeckPrinterCollectionTest, TheFourListsOfACollection)
{
    // The fourth id is not in the catalogue. It still counts in the title, which gives the number
    // of entries, 4, but not in the lists, where the owned copies come to 3 + 1 + 2 = 6.
    showCollection({{mScout, 3, 1}, {mRelay, 1, 4}, {mBeacon, 2, 2}, {999999, 5, 0}});
    ASSERT_EQ(mScreen.mSource->topLevelReps().size(), 3u);
    QString pool = "<h1>Kim's Cards (4 cards)</h1>\n<h2>Current Card Pool (6 cards)</h2>\n";
    // The pool follows the order in which the source shows its reps, so the expected text is built
    // from them and not fixed in advance.
    for (const HVCardRep* rep : mScreen.mSource->topLevelReps()) {
        const QString name = rep->getArchetypeID() == mScout   ? "Scout"
                             : rep->getArchetypeID() == mRelay ? "Relay &lt;Mk &amp; II&gt;"
                                                               : "Beacon";
        pool += QString("&nbsp;&nbsp;&nbsp;&nbsp;%1\t%2<br>\n").arg(rep->getCount()).arg(name);
    }
    pool += "<br>\n";
    EXPECT_EQ(document(HVDeckPrinter::kCurrentCardPool), pool);
    EXPECT_EQ(document(HVDeckPrinter::kHaveList), "<h1>Kim's Cards (4 cards)</h1>\n"
                                                  "&nbsp;&nbsp;&nbsp;&nbsp;3\tScout<br>\n"
                                                  "&nbsp;&nbsp;&nbsp;&nbsp;1\tRelay &lt;Mk &amp; II&gt;<br>\n"
                                                  "&nbsp;&nbsp;&nbsp;&nbsp;2\tBeacon<br>\n"
                                                  "<br>\n");
    // Wanted is desired minus owned where that is above zero: Relay gives 4 - 1 = 3, while Scout
    // and Beacon already have enough.
    EXPECT_EQ(document(HVDeckPrinter::kWantList), "<h1>Kim's Cards (4 cards)</h1>\n"
                                                  "<h2>Wanted (3 cards)</h2>\n"
                                                  "&nbsp;&nbsp;&nbsp;&nbsp;3\tRelay &lt;Mk &amp; II&gt;<br>\n"
                                                  "<br>\n");
    // For trade is the reverse, owned minus desired: Scout gives 3 - 1 = 2. The unknown card's
    // surplus of 5 is left out of the heading's total too.
    EXPECT_EQ(document(HVDeckPrinter::kTradeList), "<h1>Kim's Cards (4 cards)</h1>\n"
                                                   "<h2>For Trade (2 cards)</h2>\n"
                                                   "&nbsp;&nbsp;&nbsp;&nbsp;2\tScout<br>\n"
                                                   "<br>\n");
}

TEST_F(DeckPrinterCollectionTest, NothingWantedGivesTheTitleAlone)
{
    // Scout owns exactly what is desired and Beacon more, so nothing is wanted and the heading
    // goes as well.
    showCollection({{mScout, 3, 3}, {mBeacon, 1, 0}});
    EXPECT_EQ(document(HVDeckPrinter::kWantList), "<h1>Kim's Cards (2 cards)</h1>\n");
}

// The name is the player's text: a place marker in it is not the count's place.
TEST_F(DeckPrinterCollectionTest, APlaceMarkerInTheNameStaysInTheTitle)
{
    showCollection({{mScout, 3, 3}, {mBeacon, 1, 0}}, "Kim%1's Cards");
    EXPECT_EQ(document(HVDeckPrinter::kWantList), "<h1>Kim%1's Cards (2 cards)</h1>\n");
}

TEST_F(DeckPrinterCollectionTest, AListNeedsAScreenWithACollection)
{
    QString title;
    HVDeckPrinter::Sections sections;
    // The printer has a screen here, but its source was never given a collection; the unattached
    // printer below has no screen at all.
    EXPECT_FALSE(mPrinter.collectionDocument(HVDeckPrinter::kHaveList, title, sections));
    HVDeckPrinter unattached(nullptr, "deckPrinter");
    EXPECT_FALSE(unattached.collectionDocument(HVDeckPrinter::kHaveList, title, sections));
    // A refusal leaves both results untouched, so a caller finds them as they were passed in.
    EXPECT_TRUE(title.isEmpty());
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_EQ(mPrinter.parentWidget(), &mScreen);
}

} // namespace
