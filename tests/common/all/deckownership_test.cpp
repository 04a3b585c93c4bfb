/*
 * Checks whether a deck is covered by a collection, and how the shared DeckBuilderUtilities
 * instance is replaced by a subclass. validateDeck looks a collection up by its id and passes it
 * to the virtual checkDeckWithCollection, which the base class answers with false. A small
 * subclass forwards that call to checkCollectionQuantities, so the whole path can be run. The
 * fixture stores two archetypes, and the tests build collections that own chosen numbers of them.
 */
#include "common/all/deckbuilderutilities.h"
#include "common/all/decklegalityresult.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/deck.h"
#include "deckbuilderfixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CardPairs = Deck::CardPairs;
using ArchetypeList = DeckLegalityResult::ArchetypeList;

// The game layer's ownership check in small: the whole deck, in section 1.
class OwnershipUtilities : public DeckBuilderUtilities
{
public:
    // Hands the new object over to the shared instance, so a test gets at it through
    // DeckBuilderUtilities::instance().
    static void install() { installInstance(std::unique_ptr<DeckBuilderUtilities>(new OwnershipUtilities)); }

    // Remembers the collection it was given, so that a test can tell whether validateDeck passed
    // on the stored object itself. The missing archetypes go to section 1.
    bool checkDeckWithCollection(const Deck& deck, DeckLegalityResult& result,
                                 const CollectionData* collection) override
    {
        mChecked = collection;
        return checkCollectionQuantities(deck.getCards(), result, 1, collection);
    }

    const CollectionData* mChecked = nullptr;
};

class DeckOwnershipTest : public DeckBuilderTest
{
protected:
    // The plain pointers are noted before the cache takes the archetypes over; the expected lists
    // of invalid archetypes compare against them.
    void SetUp() override
    {
        DeckBuilderTest::SetUp();
        for (const int32_t cardNumber : {1, 2}) {
            auto archetype = makeArchetype(1, cardNumber, "Card " + std::to_string(cardNumber));
            mArchetypes.push_back(archetype.get());
            ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        }
    }

    int32_t idOf(size_t index) const { return mArchetypes[index]->getArchetypeID(); }

    // A collection owning the quantities of the archetypes.
    static std::unique_ptr<CollectionData> owning(const std::vector<std::pair<int32_t, int32_t>>& quantities)
    {
        // Each owned copy is one instance, numbered from 1: {a, 2} becomes an item with the
        // instances 1 and 2. An archetype that is not named gets no item at all.
        auto collection = std::make_unique<CollectionData>();
        for (const auto& [archetypeID, quantity] : quantities) {
            auto item = std::make_unique<CollectionItem>();
            item->setArchetypeID(archetypeID);
            for (int32_t instance = 1; instance <= quantity; ++instance)
                item->addInstance(archetypeID, instance);
            collection->addItem(archetypeID, item);
        }
        return collection;
    }

    std::vector<Archetype*> mArchetypes;
};

} // namespace

TEST_F(DeckOwnershipTest, EveryArchetypeOwnedFewerTimesThanTheDeckHoldsIsInvalid)
{
    const int32_t a = idOf(0);
    const int32_t b = idOf(1);
    const int32_t unknown = 9999;
    // Each card is an archetype id with an instance number. The check counts cards by id and
    // compares with the copies owned: three cards of a against two owned fail, while {a, 5} twice
    // counts as two and passes. An id of 0 is left out. The id 9999 belongs to no stored
    // archetype, so the check fails without an archetype to list.
    const struct {
        const char* name;
        CardPairs cards;
        std::vector<std::pair<int32_t, int32_t>> owned;
        bool passes;
        ArchetypeList invalid;
    } cases[] = {
        {"three copies, two owned", {{a, 1}, {a, 2}, {a, 3}}, {{a, 2}}, false, {mArchetypes[0]}},
        {"three copies, three owned", {{a, 1}, {a, 2}, {a, 3}}, {{a, 3}}, true, {}},
        {"instance numbers do not count", {{a, 5}, {a, 5}}, {{a, 2}}, true, {}},
        {"no item", {{b, 0}, {a, 0}}, {{a, 1}}, false, {mArchetypes[1]}},
        {"in ascending id order", {{b, 0}, {a, 0}}, {}, false, {mArchetypes[0], mArchetypes[1]}},
        {"archetype 0 is never counted", {{0, 0}, {0, 0}}, {}, true, {}},
        {"an unknown archetype fails unlisted", {{unknown, 0}}, {}, false, {}},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        const auto collection = owning(check.owned);
        DeckLegalityResult result;
        // Gives section 2 lists of its own, so that the getter below does not look in section 0.
        result.addSection(2);
        result.setLegalityResult(DeckLegalityResult::kPassed, 2);
        EXPECT_EQ(utilities().checkCollectionQuantities(check.cards, result, 2, collection.get()), check.passes);
        EXPECT_EQ(result.getInvalidArchetypesList(2), check.invalid);
        // The check reports through its return value and the list of invalid archetypes. The
        // legality result stays as it was even on failure, so setting it is up to the caller.
        EXPECT_EQ(result.getLegalityResult(2), DeckLegalityResult::kPassed);
    }
    DeckLegalityResult result;
    // A null collection is asserted even when there are no cards to count.
    EXPECT_HV_ASSERT(utilities().checkCollectionQuantities({}, result, 1, nullptr), "collection");
}

TEST_F(DeckOwnershipTest, ValidatingAgainstAnUnknownCollectionFailsSectionOne)
{
    Deck deck;
    deck.addCard(idOf(0));
    DeckLegalityResult result;
    // Starts as passed, so the failed result below must come from validateDeck.
    result.setLegalityResult(DeckLegalityResult::kPassed, 1);
    EXPECT_FALSE(utilities().validateDeck(deck, result, "nowhere"));
    EXPECT_EQ(result.getErrorTextList(1), std::vector<std::string>{"Could not find Collection."});
    EXPECT_EQ(result.getLegalityResult(1), DeckLegalityResult::kFailed);
}

// validateDeck must release the collection that it fetched. The test holds one reference of its
// own, so a count of 1 after each call shows that nothing was kept, whether the deck failed or
// passed.
TEST_F(DeckOwnershipTest, ValidatingAgainstAStoredCollectionChecksItAndGivesItBack)
{
    OwnershipUtilities::install();
    auto* ownership = static_cast<OwnershipUtilities*>(DeckBuilderUtilities::instance());
    auto stored = owning({{idOf(0), 1}});
    stored->setCollectionID("mine");
    ASSERT_TRUE(CollectionDB::instance()->saveCollection(stored.get()));
    CollectionData* held = CollectionDB::instance()->getCollection("mine");
    ASSERT_NE(held, nullptr);

    Deck deck;
    // Two cards against one owned copy, so the check fails and names the archetype.
    deck.setCards({{idOf(0), 0}, {idOf(0), 0}});
    DeckLegalityResult result;
    EXPECT_FALSE(ownership->validateDeck(deck, result, "mine"));
    EXPECT_EQ(ownership->mChecked, held);
    EXPECT_EQ(result.getInvalidArchetypesList(1), ArchetypeList{mArchetypes[0]});
    EXPECT_EQ(held->getReferenceCount(), 1);

    deck.setCards({{idOf(0), 0}});
    DeckLegalityResult passed;
    EXPECT_TRUE(ownership->validateDeck(deck, passed, "mine"));
    EXPECT_EQ(held->getReferenceCount(), 1);
    // Gives back the reference that the test took with getCollection.
    CollectionDB::instance()->releaseCollection(held);
}

// The base class has neutral answers for what depends on a game: false, empty texts and 0. The two
// vectors start with content to show that they are left untouched, not cleared. Looking up an
// archetype works without a subclass.
TEST_F(DeckOwnershipTest, TheBaseUtilitiesKnowNoFormats)
{
    const auto collection = owning({});
    Deck deck;
    DeckLegalityResult result;
    EXPECT_FALSE(utilities().checkDeckWithCollection(deck, result, collection.get()));
    EXPECT_FALSE(utilities().validateDeckForFormat(deck, 1, result, true, "mine"));
    EXPECT_EQ(utilities().getFormatName(1), "");
    EXPECT_EQ(utilities().getFormatDescription(1), "");
    EXPECT_EQ(utilities().getSectionForCardType(20001), 0);
    EXPECT_EQ(utilities().getFormatIDAt(0), 0);
    std::vector<std::string> names{"kept"};
    std::vector<int32_t> sections{7};
    utilities().getSectionNames(names);
    utilities().getSectionNumbers(sections);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_EQ(sections, std::vector<int32_t>{7});
    EXPECT_EQ(utilities().getArchetype(idOf(1)), mArchetypes[1]);
}

TEST_F(DeckOwnershipTest, AnInstalledSubclassReplacesTheSharedInstance)
{
    DeckBuilderUtilities* plain = DeckBuilderUtilities::instance();
    EXPECT_EQ(DeckBuilderUtilities::instance(), plain);
    OwnershipUtilities::install();
    DeckBuilderUtilities* installed = DeckBuilderUtilities::instance();
    EXPECT_NE(dynamic_cast<OwnershipUtilities*>(installed), nullptr);

    // Deleting the installed object also has to withdraw it as the shared instance; otherwise the
    // next call would return a dangling pointer. Instead that call makes a plain one again.
    delete installed;
    EXPECT_EQ(dynamic_cast<OwnershipUtilities*>(DeckBuilderUtilities::instance()), nullptr);
}
