#include "common/all/binarystream.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_sendserializedgame.h"
#include "common/state/statemachine.h"
#include "rules/networking/game_command/vxgamecommand_setupgame.h"
#include "rules/property/map.h"
#include "rules/property/mapfixture.h"
#include "rules/property/mapgateway.h"
#include "rules/property/mapplanet.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxstartofgamestate.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStartRace = 20017;
constexpr int32_t kStartMapID = 5;
constexpr int32_t kRacialCardID = 100000579;
const std::vector<std::string> kStartDeckIDs = {"first", "second"};

// The records of a start: the holder cards, the standard units of race 20017, its racial
// card, the hero's companion, the galaxy's and the map's cards, the main
// play action, a map of two homeworlds, the Vexhall system and an
// industrial planet joined by lanes, and a deck of eight ships for each
// seat.
void writeStartRecords()
{
    MatchRecords records;
    const auto standardUnit = [&records](int32_t number, const char* title, int32_t unitClass) {
        return records.define(1, number,
                              {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                               {Card::kTitleKey, stringValue(title)},
                               {Card::kKeywordsKey, integerListValue({20080})},
                               {105, integerValue(unitClass)},
                               {VXPlayer::kRaceKey, integerValue(kStartRace)}});
    };
    const int32_t scout = standardUnit(31, "Scout", 20031);
    const int32_t platform = standardUnit(35, "Platform", 20035);
    standardUnit(28, "Hero", 20028);
    standardUnit(27, "Citizen", 20027);
    for (int32_t holder : {VXPlayer::kHolderArchetypeID, VXPlayer::kNeutralHolderArchetypeID})
        records.define(holder / 1000000, holder % 1000000, {{Card::kCardTypeKey, integerValue(VXCard::kPlayerCardType)}});
    records.define(100, 579, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)},
                              {Card::kTitleKey, stringValue("Vanguard")}});
    records.define(100, 195, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)},
                              {Card::kTitleKey, stringValue("Companion")}});
    records.define(100, 18, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
    records.define(100, 20, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                             {Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
    records.define(100, 23, {{Card::kCardTypeKey, integerValue(20033)}});
    for (int32_t number : {19, 528, 530, 604})
        records.define(100, number, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)}});
    VXAction& play = records.addAction(Card::kDefaultPlayActionID);
    play.setActionType(1);
    play.setDefaultAction(true);
    Map& map = records.addMap(kStartMapID, 2);
    map.addPlanet(1, planet(MapPlanet::kHomeWorld, 100, 100, 1));
    map.addPlanet(2, planet(MapPlanet::kHomeWorld, 300, 100, 2));
    map.addPlanet(3, planet(MapPlanet::kCouncilLocation, 200, 200));
    map.addPlanet(4, planet(MapPlanet::kIndustrialWorld, 200, 0));
    auto lanes = std::make_unique<MapGateway>();
    for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {3, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 3}})
        lanes->addPlanetPair(from, to);
    lanes->setDistanceValue(integerValue(1));
    lanes->setLaneTypeValue(integerValue(2));
    map.addGateway(std::move(lanes));
    const std::vector<int32_t> ships = {scout, scout, platform, scout, platform, scout, scout, platform};
    for (const std::string& deckID : kStartDeckIDs)
        records.addDeck(deckID, kStartRace, ships);
    ASSERT_EQ(records.write(), "");
}

// The cards of the element's tree whose definition is the one given.
int countCardsOf(const std::vector<PlayElement*>& elements, int32_t archetypeID)
{
    int count = 0;
    for (PlayElement* element : elements) {
        const auto* card = dynamic_cast<Card*>(element);
        count += card && card->getArchetypeID() == archetypeID ? 1 : 0;
    }
    return count;
}

// A loopback match on the start records, with nobody near his power goal
// when the first victory check runs.
class LoopbackStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        ASSERT_NO_FATAL_FAILURE(writeStartRecords());
        ASSERT_TRUE(mMatch.dealDecks(kStartDeckIDs[0], kStartDeckIDs[1]));
        mMatch.prepareStart(kStartMapID, kStartRace);
        for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
            for (int32_t seat = 1; seat <= 2; ++seat)
                game->getPlayer(seat)->getHolderCard()->setProperty(LoopbackMatch::kPowerGoalKey, integerValue(3));
        }
    }

    // The game starts and both decks are set up.
    static void start(VXGame& game)
    {
        ASSERT_TRUE(game.advanceTurn());
        for (int32_t seat = 1; seat <= 2; ++seat)
            game.getCurrentTurn()->getCurrentStateMachine()->deckSetUpForPlayer(seat);
    }

    static int32_t edgePlayer(VXGame& game)
    {
        return game.getGalaxy()->getAttributeValue(VXStartOfGameState::kEdgePlayerKey, nullptr);
    }

    // The start's turn ran its end, cleanup and victory check and the first
    // turn waits in its planning phase; every seat has its home planet with
    // its scout, its racial card on its holder card and its first hand.
    static void expectStarted(VXGame& game)
    {
        SCOPED_TRACE(game.getGameID());
        EXPECT_EQ(game.getTurnNumber(), 1);
        EXPECT_EQ(game.getCurrentTurn()->getCurrentPhase(), 20040);
        EXPECT_FALSE(game.isGameOver());
        EXPECT_NE(edgePlayer(game), 0);
        for (int32_t seat = 1; seat <= 2; ++seat) {
            auto* player = static_cast<VXPlayer*>(game.getPlayer(seat));
            auto* home = dynamic_cast<Card*>(game.getPlayElement(player->getHomePlanetID()));
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(countCardsOf(home->getContainedElements(kPlayAreaContainmentType), player->getScoutArchetypeID()),
                      1);
            EXPECT_EQ(countCardsOf(player->getHolderCard()->getContainedElements(kBorneContainmentType), kRacialCardID),
                      1)
                << "the racial card is played onto the holder card";
            EXPECT_EQ(player->getPlayArea()->getHand()->getContainedElements(kPlayAreaContainmentType).size(), 6u);
        }
    }

    TemporaryDataDirectory mData;
    LoopbackMatch mMatch;
};

// Both seats start the game: the decks are set up, the authority draws the
// edge player and loads the map, the racial cards are played through the
// card-play state, the starting units are created and the first hands
// drawn; the client follows the authority's messages and both end alike.
// The first turn then runs on both seats in step, each phase that waits
// ended by hand.
TEST_F(LoopbackStartTest, BothSeatsStartTheGameAlike)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        ASSERT_NO_FATAL_FAILURE(start(*game));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.firstDifference(), "");
    EXPECT_EQ(edgePlayer(mMatch.client()), edgePlayer(mMatch.authority()));
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        expectStarted(*game);
    for (int ended = 0; ended < 40 && mMatch.authority().getTurnNumber() < 2; ++ended) {
        const int32_t phase = mMatch.authority().getCurrentTurn()->getCurrentPhase();
        for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
            game->getCurrentTurn()->getCurrentStateMachine()->popState();
        ASSERT_TRUE(mMatch.deliverAll());
        ASSERT_EQ(mMatch.firstDifference(), "") << "after phase " << phase;
    }
    EXPECT_EQ(mMatch.client().getTurnNumber(), 2);
    EXPECT_FALSE(mMatch.client().isGameOver());
}

// The same start in a standalone game runs through on its own and shows the
// local player's home planet on the map.
TEST_F(LoopbackStartTest, TheSameStartRunsStandalone)
{
    VXGame& game = mMatch.authority();
    game.setStandaloneGame(true);
    game.deleteDisplayActions();
    ASSERT_NO_FATAL_FAILURE(start(game));
    expectStarted(game);
    const int32_t home = static_cast<VXPlayer*>(game.getPlayer(1))->getHomePlanetID();
    int shown = 0;
    for (const DisplayAction* action : game.getDisplayActions())
        shown += action->getType() == 20078 && action->getNumArgs() == 2 && action->getArg(1).getValueAsInteger() == home;
    EXPECT_EQ(shown, 1);
}

// After the start the authority sends the client a saved match of the
// client's seat; the client, changed since, is rebuilt from it, saves back
// the very bytes it received and is in step with the authority again.
TEST_F(LoopbackStartTest, AClientRebuiltFromTheSentGameSavesBackTheBytesItReceived)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        ASSERT_NO_FATAL_FAILURE(start(*game));
    ASSERT_TRUE(mMatch.deliverAll());
    const std::unique_ptr<BinaryStream> saved = mMatch.client().convertComponentToData();
    ASSERT_NE(saved, nullptr);
    const std::vector<uint8_t> sentBytes = bytesOf(*saved);
    mMatch.client().getPlayer(1)->getHolderCard()->setProperty(LoopbackMatch::kPowerGoalKey, integerValue(9));
    ASSERT_NE(bytesOf(*mMatch.client().convertComponentToData()), sentBytes);

    auto* command = new GameCommand_SendSerializedGame(&mMatch.authority());
    command->setSerializedGame(saved.get());
    mMatch.authority().sendCommandToPlayer(LoopbackMatch::kClientSeat, command);
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_FALSE(mMatch.client().isOutOfSync());
    EXPECT_FALSE(mMatch.client().isGameOver());
    EXPECT_EQ(bytesOf(*mMatch.client().convertComponentToData()), sentBytes);
    EXPECT_EQ(mMatch.firstDifference(), "");
    expectStarted(mMatch.client());
}

// An authority whose map store lacks the match's map ends the match on the
// assertion "map".
TEST_F(LoopbackStartTest, AMapTheStoreLacksEndsTheMatchOnTheMapAssertion)
{
    const TemporaryWorkingDirectory directory;
    VXGame& authority = mMatch.authority();
    authority.setMatchID(78);
    authority.setMapID(999);
    // As the game's entry points run the start, under its guard.
    authority.runGuarded([&] { start(authority); });
    EXPECT_TRUE(authority.isGameOver());
    const std::string log = directory.read("hv_game_78.log");
    EXPECT_NE(log.find("Reached a hv_assert: "), std::string::npos) << log;
    EXPECT_NE(log.find(": map: "), std::string::npos) << log;
}

// The authority sets the client's seat up with its map and clocks; the
// client, which knew neither, takes them, follows the start with the map the
// authority loads and ends the start as the authority does.
TEST_F(LoopbackStartTest, TheClientSetUpByTheAuthorityStartsAlike)
{
    VXGame& authority = mMatch.authority();
    VXGame& client = mMatch.client();
    client.setMapID(0);
    authority.setClassicTimer(300);
    authority.setClassicTimerGrace(30);
    authority.setClassicTimerLengthIncrement(10);
    authority.setPlayerExtraTime(60);
    authority.setMatchID(77);
    auto* setup = new VXGameCommand_SetupGame(&authority);
    setup->setPlayerID(LoopbackMatch::kClientSeat);
    setup->setPlayerCount(2);
    setup->setPlayerOrderData({1, 2});
    setup->setOrderedAccountIDs({501, 502});
    setup->setMatchID(77);
    authority.sendCommandToPlayer(LoopbackMatch::kClientSeat, setup);
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(client.getMyPlayerID(), LoopbackMatch::kClientSeat);
    EXPECT_EQ(client.getGameID(), LoopbackMatch::kClientGameID);
    EXPECT_EQ(client.getMatchID(), 77);
    EXPECT_EQ(client.getMapID(), kStartMapID);
    EXPECT_EQ(client.getClassicTimer(), 300);
    EXPECT_EQ(client.getClassicTimerGrace(), 30);
    EXPECT_EQ(client.getClassicTimerLengthIncrement(), 10);
    EXPECT_EQ(client.getPlayerExtraTime(), 60);

    for (VXGame* game : {&authority, &client})
        ASSERT_NO_FATAL_FAILURE(start(*game));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.firstDifference(), "");
    for (VXGame* game : {&authority, &client})
        expectStarted(*game);
}

} // namespace
