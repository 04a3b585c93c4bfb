#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/state/statemachine.h"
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
#include "testsupport/temporarydatadirectory.h"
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
        records.define(holder / 1000000, holder % 1000000);
    records.define(100, 579, {{Card::kTitleKey, stringValue("Vanguard")}});
    records.define(100, 195, {{Card::kTitleKey, stringValue("Companion")}});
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
    ASSERT_TRUE(records.write());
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

// Both seats start the game: the decks are set up, the authority draws the
// edge player and loads the map, the racial cards are played through the
// card-play state, the starting units are created and the first hands
// drawn; the client follows the authority's messages and both end alike.
// The first turn then runs on both seats in step, each phase that waits
// ended by hand.
TEST(LoopbackStartTest, BothSeatsStartTheGameAlike)
{
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    TemporaryDataDirectory data;
    setTestNetworkDefaults();
    ASSERT_NO_FATAL_FAILURE(writeStartRecords());
    LoopbackMatch match;
    ASSERT_TRUE(match.dealDecks(kStartDeckIDs[0], kStartDeckIDs[1]));
    match.prepareStart(kStartMapID, kStartRace);
    // Nobody has reached his power goal when the first victory check runs.
    for (VXGame* game : {&match.authority(), &match.client()}) {
        for (int32_t seat = 1; seat <= 2; ++seat)
            game->getPlayer(seat)->getHolderCard()->setProperty(LoopbackMatch::kPowerGoalKey, integerValue(3));
    }
    for (VXGame* game : {&match.authority(), &match.client()})
        ASSERT_TRUE(game->advanceTurn());
    for (VXGame* game : {&match.authority(), &match.client()}) {
        for (int32_t seat = 1; seat <= 2; ++seat)
            game->getCurrentTurn()->getCurrentStateMachine()->deckSetUpForPlayer(seat);
    }
    ASSERT_TRUE(match.deliverAll());
    EXPECT_EQ(match.firstDifference(), "");
    const auto edgePlayer = [](VXGame& game) {
        return game.getGalaxy()->getAttributeValue(VXStartOfGameState::kEdgePlayerKey, nullptr);
    };
    EXPECT_NE(edgePlayer(match.authority()), 0);
    EXPECT_EQ(edgePlayer(match.client()), edgePlayer(match.authority()));
    for (VXGame* game : {&match.authority(), &match.client()}) {
        SCOPED_TRACE(game->getGameID());
        // The start's turn ran its end, cleanup and victory check; the
        // first turn waits in its planning phase.
        EXPECT_EQ(game->getTurnNumber(), 1);
        EXPECT_EQ(game->getCurrentTurn()->getCurrentPhase(), 20040);
        EXPECT_FALSE(game->isGameOver());
        for (int32_t seat = 1; seat <= 2; ++seat) {
            auto* player = static_cast<VXPlayer*>(game->getPlayer(seat));
            EXPECT_NE(player->getHomePlanetID(), 0);
            auto* home = dynamic_cast<Card*>(game->getPlayElement(player->getHomePlanetID()));
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(countCardsOf(home->getContainedElements(kPlayAreaContainmentType), player->getScoutArchetypeID()), 1);
            EXPECT_EQ(countCardsOf(player->getHolderCard()->getContainedElements(kBorneContainmentType), kRacialCardID), 1)
                << "the racial card is played onto the holder card";
            EXPECT_EQ(player->getPlayArea()->getHand()->getContainedElements(kPlayAreaContainmentType).size(), 6u);
        }
    }
    for (int ended = 0; ended < 40 && match.authority().getTurnNumber() < 2; ++ended) {
        const int32_t phase = match.authority().getCurrentTurn()->getCurrentPhase();
        for (VXGame* game : {&match.authority(), &match.client()})
            game->getCurrentTurn()->getCurrentStateMachine()->popState();
        ASSERT_TRUE(match.deliverAll());
        ASSERT_EQ(match.firstDifference(), "") << "after phase " << phase;
    }
    EXPECT_EQ(match.client().getTurnNumber(), 2);
    EXPECT_FALSE(match.client().isGameOver());
}

} // namespace
