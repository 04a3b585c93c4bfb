/*
 * Checks that card definitions, actions, maps and decks gathered in a MatchRecords can be queried
 * from the game's stores once write() has run. A test gathers records, calls write() and then asks
 * the singletons ArchetypeDB, ActionDB, VXMapDB and DeckDB. The string from write() is the
 * verdict: empty means success, otherwise it holds the failure text. The stores are shared, so the
 * order of gathering, writing and querying decides what a query sees.
 */
#include "common/game/card.h"
#include "gamerecordfixture.h"
#include "testsupport/matchrecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MatchRecordsTest = GameRecordTest;

// A null archetype, a missing title and a title that is no string give an empty string, so a
// failed lookup shows as a mismatch and not as a crash.
std::string titleOf(const Archetype* archetype)
{
    ValueData title;
    return archetype && archetype->getProperty(Card::kTitleKey, title) && title.isStringValue()
               ? title.getValueAsString()
               : std::string();
}

// What was gathered reaches the stores only through their files: each store
// is closed after the write and a fresh one reads the records back.
TEST_F(MatchRecordsTest, TheStoresReadTheWrittenRecordsBackFromTheirFiles)
{
    MatchRecords records;
    const int32_t scout = records.define(1, 31, {{Card::kTitleKey, stringValue("Scout")}});
    const int32_t cruiser = records.define(2, 32, {{Card::kTitleKey, stringValue("Cruiser")}});
    records.addAction(10001).setActionType(1);
    records.addMap(10003, 2).setName("Twin suns");
    records.addDeck("first", 20017, {scout, cruiser, scout});
    EXPECT_EQ(ArchetypeDB::instance().getArchetype(scout), nullptr) << "nothing is stored before the write";

    ASSERT_EQ(records.write(), "");
    for (const char* file :
         {"index.dat", "storage.dat", "actionIndex.dat", "actionStorage.dat", "mapIndex.dat", "mapStorage.dat"})
        EXPECT_FALSE(mData.readRecord(file).isEmpty()) << file;
    EXPECT_EQ(titleOf(ArchetypeDB::instance().getArchetype(scout)), "Scout");
    EXPECT_EQ(titleOf(ArchetypeDB::instance().getArchetype(2000032)), "Cruiser");
    const Action* action = ActionDB::instance().getAction(10001);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getActionType(), 1);
    const Map* map = VXMapDB::instance().getMap(10003);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getName(), "Twin suns");
    EXPECT_EQ(map->getPlayers(), 2);
    EXPECT_EQ(map->getStatus(), 1);
    const auto* deck = dynamic_cast<const VXDeck*>(DeckDB::instance()->getCachedDeck("first"));
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getRace(), 20017);
    // The second number of a pair is the place in the deck, counted from 1, and no copy count:
    // scout, cruiser, scout stays three pairs.
    EXPECT_EQ(deck->getCards(), (Deck::CardPairs{{scout, 1}, {cruiser, 2}, {scout, 3}}));
}

TEST_F(MatchRecordsTest, ADefinitionGatheredTwiceFailsTheWrite)
{
    MatchRecords records;
    records.define(1, 31);
    records.define(1, 31);
    // The id is 1 * 1000000 + 31, from the two arguments of define().
    EXPECT_EQ(records.write(), "card definition 1000031 twice; ");
}

TEST_F(MatchRecordsTest, ADeckTheStoreRefusesFailsTheWrite)
{
    MatchRecords records;
    records.addDeck("../outside", 20017, {});
    EXPECT_EQ(records.write(), "deck ../outside not saved; ");
}

TEST_F(MatchRecordsTest, AStoreGivenNoRecordsStaysOpen)
{
    auto* cached = new VXAction;
    cached->setActionID(10002);
    ActionDB::instance().addToCache(cached);
    MatchRecords records;
    records.addMap(10003, 2);
    ASSERT_EQ(records.write(), "");
    // This action is in no file, so getting the same pointer back shows that the write did not
    // close the store.
    EXPECT_EQ(ActionDB::instance().getAction(10002), cached);
    EXPECT_TRUE(mData.readRecord("actionIndex.dat").isEmpty());
}

} // namespace
