/*
 * Checks the game's deck rules: which decks each format accepts, how formats are named and listed,
 * what the ownership check reports, and how the rules get installed. The fixture fills the
 * archetype cache with cards whose block, rarity and title are chosen to break one rule or
 * another. A test builds a deck from archetype ids, prepares a result, has the shared rules object
 * validate the deck, and reads the findings by section: 1 for ownership, 2 for the deck, 3 for the
 * race. The rules and the cards are shared singletons, so the set-up must run before a helper uses
 * them.
 */
#include "common/all/deckbuilderutilities.h"
#include "common/all/decklegalityresult.h"
#include "common/all/deckbuilderfixture.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/formatspecificdata.h"
#include "rules/property/vxarchetype.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxdeckbuilderutilities.h"
#include "testsupport/messagecapture.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;
using Texts = std::vector<std::string>;

// The first two are values of property 76, which the rarity check reads; the last two are races
// given to a deck.
constexpr int32_t kCommon = 20008;
constexpr int32_t kUncommon = 20009;
constexpr int32_t kClave = 20019;
constexpr int32_t kHuman = 20021;

// The Clave starter deck: archetype id and copies.
const std::vector<std::pair<int32_t, int32_t>> kClaveStarter = {
    {100000688, 4}, {100000696, 3}, {100000697, 2}, {100000701, 2}, {100000702, 2}, {100000707, 2},
    {100000708, 2}, {100000709, 2}, {100000728, 3}, {100000730, 2}, {100000733, 3}, {100000737, 2},
    {100000741, 3}, {100000837, 2}, {100000839, 2}, {100000842, 2}, {100001156, 2}};

// The game's deck rules installed on the data directory of the deck-builder
// tests, with cards of set 100: "Card 1" to "Card 40" of the first block,
// common; "Ember" (50) of the second block; the uncommon "Rare 60" to
// "Rare 62"; "Twin" (70) titled "Card 1"; and the Clave starter cards.
class VXDeckRulesTest : public DeckBuilderTest
{
protected:
    // The base set-up comes first because the rules are installed on the data directory it
    // prepares. The cards must be in the cache before a deck naming them is validated.
    void SetUp() override
    {
        DeckBuilderTest::SetUp();
        VXDeckBuilderUtilities::createInstance();
        for (int32_t number = 1; number <= 40; ++number)
            define(number, "Card " + std::to_string(number), 1, kCommon);
        define(50, "Ember", 2, kCommon);
        for (int32_t number : {60, 61, 62})
            define(number, "Rare " + std::to_string(number), 1, kUncommon);
        define(70, "Card 1", 1, kCommon);
        // The table holds full archetype ids while define takes the number within set 100, so
        // 100000688 becomes 688. The copies don't matter here: one archetype serves them all.
        for (const auto& [archetypeID, copies] : kClaveStarter)
            define(archetypeID - 100000000, "Starter " + std::to_string(archetypeID), 1, kCommon);
    }

    // Puts one archetype into the shared cache and returns its id. Properties 72 and 76 carry the
    // block and the rarity that the format rules test.
    static int32_t define(int32_t number, const std::string& title, int32_t block, int32_t rarity)
    {
        auto archetype = std::make_unique<VXArchetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(100));
        data->setProperty(Archetype::kCardNumberKey, integerValue(number));
        data->setProperty(Archetype::kTitleKey, stringValue(title));
        data->setProperty(72, integerValue(block));
        data->setProperty(76, integerValue(rarity));
        archetype->setFormatSpecificData(std::move(data));
        // The id is computed from the set and card number, so this has to follow the properties
        // and precede the caching.
        archetype->computeArchetypeID();
        // An EXPECT, since an ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        // Gives up ownership without deleting, because the cache was handed the raw pointer and
        // must still find the archetype after this returns.
        return archetype.release()->getArchetypeID();
    }

    // Gives the id the archetype gets from set 100 and its number: card 50 is 100000050. It
    // doesn't check that such a card was defined, which the unknown card 999 relies on.
    static int32_t card(int32_t number) { return 100000000 + number; }
    // Cards 1 to the count, in order.
    static Ids cards(int32_t count)
    {
        Ids ids;
        for (int32_t number = 1; number <= count; ++number)
            ids.push_back(card(number));
        return ids;
    }
    // Takes the first list by value, so the caller's list stays as it was. Appending an id that is
    // already there makes another copy of that card.
    static Ids with(Ids ids, const Ids& more)
    {
        ids.insert(ids.end(), more.begin(), more.end());
        return ids;
    }
    // Needs a list with at least one id. For the Clave starter it drops one of the four copies of
    // 100000688.
    static Ids withoutFirst(Ids ids)
    {
        ids.erase(ids.begin());
        return ids;
    }
    // Repeats each id as often as its copies say, which gives 40 cards in the table's order.
    static Ids claveStarter()
    {
        Ids ids;
        for (const auto& [archetypeID, copies] : kClaveStarter)
            ids.insert(ids.end(), static_cast<size_t>(copies), archetypeID);
        return ids;
    }

    // Adds the ids one by one, so a repeated id raises the number of copies.
    static std::unique_ptr<VXDeck> deckOf(const Ids& ids, int32_t race)
    {
        auto deck = std::make_unique<VXDeck>();
        for (int32_t archetypeID : ids)
            deck->addCard(archetypeID);
        deck->setRace(race);
        return deck;
    }

    // A null entry becomes 0. That is how a card without an archetype shows up, as in the case
    // with card 999.
    static Ids idsOf(const DeckLegalityResult::ArchetypeList& archetypes)
    {
        Ids ids;
        for (const Archetype* archetype : archetypes)
            ids.push_back(archetype ? archetype->getArchetypeID() : 0);
        return ids;
    }

    // Dereferences the installed instance, so it must not be called between destroyInstance and
    // the next creation.
    static DeckBuilderUtilities& rules() { return *DeckBuilderUtilities::instance(); }

    // Results have to be prepared by the rules before use; sections that a validation leaves
    // untouched then read 3, which the tests take as no objection.
    DeckLegalityResult freshResult() const
    {
        DeckLegalityResult result;
        rules().prepareLegalityResult(result);
        return result;
    }
};

TEST_F(VXDeckRulesTest, EachFormatChecksItsRulesAndTheRace)
{
    // The expected texts and ids are in the order they are reported. The ids name the offending
    // cards: with cards 1 to 36 and four more of card 1, the deck has 40 cards and five of one
    // title, and card 1 is listed once.
    const struct {
        const char* name;
        int32_t format;
        int32_t race;
        Ids deck;
        bool legal;
        Texts deckTexts;
        Ids invalid;
        Texts raceTexts;
    } cases[] = {
        {"standard, 40 cards", 1, kClave, cards(40), true, {}, {}, {}},
        {"standard, 39 cards", 1, kClave, cards(39), false, {"You must have at least 40 cards in your deck."}, {}, {}},
        {"standard, five of a title", 1, kClave, with(cards(36), {card(1), card(1), card(1), card(1)}), false,
         {"You may only have 4 cards of each title in your draw deck."}, {card(1)}, {}},
        {"highlander, two archetypes of a title", 20003, kClave, with(cards(39), {card(70)}), false,
         {"You may only have 1 card of each title in your draw deck."}, {card(70)}, {}},
        {"first block, five of a title", 20001, kClave, with(cards(36), {card(2), card(2), card(2), card(2)}), false,
         {"You may only have 4 cards of each title in your draw deck.", "You may only have cards from the Firstlight Block."},
         {card(2)}, {}},
        {"first block, a card of the second", 20001, kClave, with(cards(39), {card(50)}), false,
         {"You may only have cards from the Firstlight Block."}, {card(50)}, {}},
        {"second block, cards of the first", 20002, kClave, with(cards(2), {card(50), card(50)}), false,
         {"You must have at least 40 cards in your deck.", "You may only have cards from the Emberline Block."},
         cards(2), {}},
        {"common ground, uncommon cards", 20004, kClave, with(cards(37), {card(60), card(61), card(62)}), false,
         {"You may only have Common rarity cards in your draw deck."}, {card(60), card(61), card(62)}, {}},
        {"standard draft, 30 cards", 20005, kClave, cards(30), true, {}, {}, {}},
        {"block draft, 29 cards", 20006, kClave, cards(29), false,
         {"You must have at least 30 cards in your deck."}, {}, {}},
        {"second block draft, 30 of the first", 20007, kClave, cards(30), false,
         {"You may only have cards from the Emberline Block."}, cards(30), {}},
        {"starters, the Clave deck", 20008, kClave, claveStarter(), true, {}, {}, {}},
        {"starters, one card more", 20008, kClave, with(claveStarter(), {card(1)}), false,
         {"You may only have cards from a starter deck."}, {card(1)}, {}},
        {"starters, one copy less", 20008, kClave, withoutFirst(claveStarter()), false,
         {"You may only use a starter deck."}, {100000688}, {}},
        {"starters, a race without one", 20008, kHuman, {card(1)}, false,
         {"You must be using a starter deck.", "You may only have cards from a starter deck."}, {card(1)}, {}},
        {"starters, an unknown card", 20008, kClave, with(claveStarter(), {card(999)}), false,
         {"You may only have cards from a starter deck."}, {0}, {}},
        {"standard, no race", 1, 0, cards(40), false, {}, {}, {"You must have a race selected for your Deck."}},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        // A new result for each case, so findings of one deck can't show up in the next.
        DeckLegalityResult result = freshResult();
        // The false switches the ownership check off, so the empty collection name isn't used.
        EXPECT_EQ(rules().validateDeckForFormat(*deckOf(check.deck, check.race), check.format, result, false, ""),
                  check.legal);
        EXPECT_EQ(result.getErrorTextList(2), check.deckTexts);
        EXPECT_EQ(idsOf(result.getInvalidArchetypesList(2)), check.invalid);
        // A section's result follows from its texts here: 3 when it has none, 1 when it has some.
        EXPECT_EQ(result.getLegalityResult(2), check.deckTexts.empty() ? 3 : 1);
        EXPECT_EQ(result.getErrorTextList(3), check.raceTexts);
        EXPECT_EQ(result.getLegalityResult(3), check.raceTexts.empty() ? 3 : 1);
        // The collection is not looked at.
        EXPECT_EQ(result.getLegalityResult(1), 3);
        EXPECT_TRUE(result.getErrorTextList(1).empty());
    }
}

TEST_F(VXDeckRulesTest, FormatsHaveNamesGroupsAndAListingWithoutTheStandardDraft)
{
    // The last two rows are ids without a format. They still get a name, "Invalid", and group 0,
    // which real formats share, so the group alone doesn't tell them apart.
    const struct {
        int32_t format;
        const char* name;
        int32_t group;
    } formats[] = {
        {1, "Standard Format", 0},        {20001, "Firstlight Block", 0},       {20002, "Emberline Block", 0},
        {20003, "Highlander", 2},         {20004, "Common Ground", 2},          {20005, "Standard Draft", 1},
        {20006, "Firstlight Block Draft", 1}, {20007, "Emberline Block Draft", 1}, {20008, "Staters Only", 2},
        {0, "Invalid", 0},                {20009, "Invalid", 0},
    };
    for (const auto& format : formats) {
        EXPECT_EQ(rules().getFormatName(format.format), format.name) << format.format;
        // Takes a format id here, in spite of its name, and returns the group.
        EXPECT_EQ(rules().getSectionForCardType(format.format), format.group) << format.format;
        EXPECT_EQ(rules().getFormatDescription(format.format).empty(), std::string(format.name) == "Invalid");
    }
    EXPECT_EQ(rules().getFormatDescription(20008), "The Starters Only Format. You must use a basic starterdeck");
    // Positions run from 0 to 7. Position -1 and those from 8 on give 0, which is no format; 20005
    // has a name but no position.
    Ids listed;
    for (int32_t position = -1; position <= 9; ++position)
        listed.push_back(rules().getFormatIDAt(position));
    EXPECT_EQ(listed, (Ids{0, 1, 20001, 20002, 20003, 20004, 20008, 20006, 20007, 0, 0}));
    // Appended, in display order.
    Texts names{"first"};
    // Both lists start with an entry of their own, which would vanish if the calls cleared them.
    // The two calls match by position: "Deck" is 2, "Race" is 3 and "Ownership" is 1.
    Ids sections{9};
    rules().getSectionNames(names);
    rules().getSectionNumbers(sections);
    EXPECT_EQ(names, (Texts{"first", "Deck", "Race", "Ownership"}));
    EXPECT_EQ(sections, (Ids{9, 2, 3, 1}));
}

TEST_F(VXDeckRulesTest, ADeckOfAnotherClassOrAnUnknownFormatFailsWithoutAFinding)
{
    Deck plain;
    DeckLegalityResult result = freshResult();
    MessageCapture messages;
    // Ownership is asked for with a collection that doesn't exist, yet section 1 stays clean: the
    // deck's class and the format are settled before the collection is looked up.
    EXPECT_FALSE(rules().validateDeckForFormat(plain, 1, result, true, "nowhere"));
    EXPECT_TRUE(messages.contains("Attempted to validate non VXDeck"));
    EXPECT_FALSE(rules().validateDeckForFormat(*deckOf({}, 0), 9, result, true, "nowhere"));
    for (int32_t section : {1, 2, 3}) {
        EXPECT_EQ(result.getLegalityResult(section), 3);
        EXPECT_TRUE(result.getErrorTextList(section).empty());
    }
}

TEST_F(VXDeckRulesTest, TheOwnershipCheckListsWhatTheCollectionLacks)
{
    // Stores a collection with one copy of card 1 under the name the cases use; the check finds it
    // by that name in the database.
    auto stored = std::make_unique<CollectionData>();
    stored->setCollectionID("mine");
    auto item = std::make_unique<CollectionItem>();
    item->setArchetypeID(card(1));
    item->addInstance(card(1), 1);
    stored->addItem(card(1), item);
    ASSERT_TRUE(CollectionDB::instance()->saveCollection(stored.get()));

    // Missing cards are listed once per archetype: the deck with two copies of card 1 and one copy
    // owned reports card 1 a single time.
    const struct {
        const char* name;
        const char* collection;
        Ids deck;
        bool owned;
        Texts texts;
        Ids invalid;
    } cases[] = {
        {"owned", "mine", {card(1)}, true, {"You own all of the cards."}, {}},
        {"two copies, one owned", "mine", {card(1), card(1), card(2)}, false, {"You do not own the following cards:"},
         {card(1), card(2)}},
        {"no collection", "nowhere", {card(1)}, false, {"Could not find Collection."}, {}},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        DeckLegalityResult result = freshResult();
        // A draft deck of one card fails its own checks as well.
        EXPECT_FALSE(rules().validateDeckForFormat(*deckOf(check.deck, kClave), 20005, result, true, check.collection));
        // The return value is false in all the cases, as the deck is too small for the format, so
        // ownership has to be read from section 1.
        EXPECT_EQ(result.getErrorTextList(1), check.texts);
        EXPECT_EQ(idsOf(result.getInvalidArchetypesList(1)), check.invalid);
        // The texts can't decide this as they do for the deck: a fully owned deck also gets a
        // text, but its result is 3.
        EXPECT_EQ(result.getLegalityResult(1), check.owned ? 3 : 1);
    }
}

TEST_F(VXDeckRulesTest, TheStartUpStepInstallsTheGamesRulesEvenWithoutTheirLists)
{
    // The set-up already installed the rules. They have to go first, or the start-up step would
    // not be seen making them.
    DeckBuilderUtilities::destroyInstance();
    QFile::remove(QString::fromStdString(listPath("ban.dat")));
    createDeckBuilderUtilities();
    DeckBuilderUtilities* installed = DeckBuilderUtilities::instance();
    EXPECT_NE(dynamic_cast<VXDeckBuilderUtilities*>(installed), nullptr);
    // Both classes hand out the same object, so code that asks through either one sees the same
    // rules.
    EXPECT_EQ(VXDeckBuilderUtilities::instance(), installed);
    // Asked for first, the game's rules are made as well.
    DeckBuilderUtilities::destroyInstance();
    // Puts the list file removed above back, without entries, before the rules are made a second
    // time.
    writeLists("ban.dat", FormatArchetypeLists());
    EXPECT_NE(dynamic_cast<VXDeckBuilderUtilities*>(VXDeckBuilderUtilities::instance()), nullptr);
}

} // namespace
