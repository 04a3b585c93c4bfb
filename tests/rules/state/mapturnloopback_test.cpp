#include "battlecards.h"
#include "common/game/containmenttype.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "common/state/statemachine.h"
#include "rules/game/vxfleet.h"
#include "rules/property/vxaction.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxbombingphasestate.h"
#include "rules/state/vxcheckvictorystate.h"
#include "rules/state/vxmovementphasestate.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kNeutralSeat = 3;

int32_t holderOf(VXGame& game, int32_t playerID)
{
    return game.getPlayer(playerID)->getHolderCard()->getElementID();
}

// What the turn leaves on the map: each seat's fleets with their members,
// place and course, each system's owner, controller, build points and
// blockade, and each seat's destiny.
std::string mapStanding(VXGame& game, const std::vector<int32_t>& systemIDs)
{
    std::ostringstream text;
    for (const auto& [playerID, fleets] : game.getFleetMembership()) {
        for (const auto& [fleetID, members] : fleets) {
            const auto* fleet = dynamic_cast<VXFleet*>(game.getPlayElement(fleetID));
            text << "fleet " << fleetID << " of " << playerID << " at " << (fleet ? fleet->getLocationID() : -1)
                 << " to " << (fleet ? fleet->getNextDestinationID() : -1) << ":";
            for (int32_t member : members)
                text << " " << member;
            text << "\n";
        }
    }
    for (int32_t systemID : systemIDs) {
        auto* system = dynamic_cast<VXCard*>(game.getPlayElement(systemID));
        text << "system " << systemID << " owner " << system->getIntegerProperty(VXCard::kOwnerKey) << " controller "
             << system->getControllerPlayerID() << " points " << system->getIntegerProperty(VXCard::kBuildPointsKey)
             << " blockaded " << system->hasKeyword(VXCard::kBlockadedKeyword) << "\n";
    }
    for (int32_t seat = 1; seat <= kNeutralSeat; ++seat)
        text << "destiny of " << seat << ": "
             << game.getPlayer(seat)->getHolderCard()->getAttributeValue(VXCard::kDestinyKey, nullptr) << "\n";
    return text.str();
}

// Both seats of an online match, with the neutral seat, at war on a map of
// four planets in a row, A - B - C - D, in turn 3. Seat 1's bomber and a
// persona of influence leave A for the neutral planet B, one lane step away,
// where a neutral citizen lives; seat 2's ship leaves C for B on a longer
// lane; a neutral ship of great wanderlust waits at D, a longer lane away
// from C; A is seat 2's industrial planet.
class MapTurnLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        storeBattleCard(100, 22, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
        // New cards, the travel groups among them, come into play by the
        // default play action.
        auto* play = new VXAction;
        play->setActionID(Card::kDefaultPlayActionID);
        play->setActionType(1);
        ActionDB::instance().addToCache(play);
        const int32_t galaxyType = storeBattleCard(1, 80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
        const int32_t planetType = storeBattleCard(1, 81, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        const int32_t laneType = storeBattleCard(1, 82, {});
        const int32_t unitType = storeBattleCard(1, 83, {});
        mMatch.startTurn(3);
        // What the victory check at the end of the turn looks at.
        mMatch.giveStandings();
        for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
            auto* neutral = new VXPlayer;
            neutral->setNeutralPlayer(true);
            game->addPlayer(neutral);
            // Far from a lead in destiny that would end the match.
            for (int32_t seat : {1, 2})
                game->getPlayer(seat)->getHolderCard()->setProperty(VXCheckVictoryState::kGoalDestinyKey,
                                                                    integerValue(30));
            VXCard* galaxy = placeGameCard(*game, 0, galaxyType, nullptr);
            game->setGalaxyID(galaxy->getElementID());
            galaxy->setProperty(VXCard::kAtWarKey, integerValue(1));
            galaxy->setProperty(VXBeginTurnPhaseState::kEdgePlayerKey, integerValue(2));
            std::vector<VXCard*> planets;
            for (int index = 0; index < 4; ++index) {
                VXCard* planet = placeGameCard(*game, 0, planetType, galaxy);
                planet->setProperty(Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword}));
                const int32_t owner = holderOf(*game, index == 0 ? 2 : kNeutralSeat);
                planet->setProperty(VXCard::kOwnerKey, integerValue(owner));
                planet->setProperty(VXCard::kControllerKey, integerValue(owner));
                planet->setProperty(VXCard::kCultureKey, integerValue(index + 2));
                planets.push_back(planet);
            }
            planets[0]->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem));
            planets[0]->setProperty(VXCard::kProductionKey, integerValue(5));
            planets[0]->setProperty(VXCard::kBuildPointsKey, integerValue(2));
            for (int index = 0; index < 3; ++index) {
                VXCard* lane = placeGameCard(*game, 0, laneType, galaxy);
                VXCard* from = planets[static_cast<size_t>(index)];
                VXCard* to = planets[static_cast<size_t>(index) + 1];
                lane->setProperty(VXCard::kDistanceKey, integerValue(index == 0 ? 2 : 5));
                lane->setProperty(VXCard::kOriginKey, integerValue(from->getElementID()));
                lane->setProperty(VXCard::kOneWayKey, integerValue(0));
                lane->setProperty(VXCard::kDirectionKey, integerValue(1));
                game->addEdge(lane->getElementID(), from->getElementID(), to->getElementID(), false);
            }
            const auto unit = [&](int32_t seat, VXCard* at, int32_t cardType,
                                  std::initializer_list<std::pair<int32_t, ValueData>> properties) {
                VXCard* card = placeGameCard(*game, seat, unitType, at);
                card->setProperty(Card::kCardTypeKey, integerValue(cardType));
                card->setProperty(VXCard::kControllerKey, integerValue(holderOf(*game, seat)));
                card->setProperty(Card::kTurnEnteredPlayKey, integerValue(1));
                for (const auto& [key, value] : properties)
                    card->setProperty(key, value);
                return card;
            };
            VXCard* bomber = unit(1, planets[0], VXCard::kShipType,
                                  {{VXCard::kJumpFactorKey, integerValue(2)},
                                   {Card::kKeywordsKey, integerListValue({VXBombingPhaseState::kHasBombsKeyword})}});
            VXCard* envoy = unit(1, planets[0], VXCard::kPersonaType, {{VXCard::kInfluenceKey, integerValue(3)}});
            VXCard* raider = unit(2, planets[2], VXCard::kShipType, {{VXCard::kJumpFactorKey, integerValue(2)}});
            VXCard* wanderer = unit(
                kNeutralSeat, planets[3], VXCard::kShipType,
                {{VXCard::kJumpFactorKey, integerValue(2)}, {VXMovementPhaseState::kWanderlustKey, integerValue(99)}});
            VXCard* citizen =
                unit(kNeutralSeat, planets[1], VXCard::kPersonaType,
                     {{VXBombingPhaseState::kClassKey, integerValue(VXBombingPhaseState::kCitizenClass)}});
            auto* fleet = dynamic_cast<VXFleet*>(
                game->getPlayElement(game->addEnittyToNewFleet(bomber, planets[0], 1, false)));
            fleet->addEntity(envoy);
            fleet->setDestination(planets[1]->getElementID());
            auto* raiders = dynamic_cast<VXFleet*>(
                game->getPlayElement(game->addEnittyToNewFleet(raider, planets[2], 2, false)));
            raiders->setDestination(planets[1]->getElementID());
            game->addEnittyToNewFleet(wanderer, planets[3], kNeutralSeat, false);
            mSystemIDs.clear();
            for (VXCard* planet : planets)
                mSystemIDs.push_back(planet->getElementID());
            mBomberID = bomber->getElementID();
            mRaiderID = raider->getElementID();
            mWandererID = wanderer->getElementID();
            mCitizenID = citizen->getElementID();
        }
    }

    static StateMachine* machineOf(VXGame& game) { return game.getCurrentTurn()->getCurrentStateMachine(); }
    static int32_t phaseOf(VXGame& game) { return game.getCurrentTurn()->getCurrentPhase(); }

    // Both seats enter the movement phase; what they send is handed on
    // until the condition holds, or until both are quiet.
    void startMovement(const std::function<bool()>& reached = [] { return false; })
    {
        for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
            game->getCurrentTurn()->setPhase(20030);
            machineOf(*game)->pushState(new VXMovementPhaseState(machineOf(*game)));
        }
        ASSERT_TRUE(mMatch.deliverUntil(reached));
    }
    VXCard* cardOn(VXGame& game, int32_t elementID) { return dynamic_cast<VXCard*>(game.getPlayElement(elementID)); }

    TemporaryDataDirectory mData;
    LoopbackMatch mMatch;
    std::vector<int32_t> mSystemIDs;
    int32_t mBomberID = 0;
    int32_t mRaiderID = 0;
    int32_t mWandererID = 0;
    int32_t mCitizenID = 0;
};

} // namespace

// The turn from movement on: the neutral ship wanders, the fleets leave and
// one arrives, the bomber bombs, the envoy conquers, the planets produce and
// grant destiny; both seats end the turn with the same map.
TEST_F(MapTurnLoopbackTest, BothSeatsEndTheMapPhasesAlike)
{
    const std::string before = mapStanding(mMatch.authority(), mSystemIDs);
    ASSERT_EQ(before, mapStanding(mMatch.client(), mSystemIDs));
    // Combat, where nobody meets, and the rest of the turn follow by
    // themselves.
    ASSERT_NO_FATAL_FAILURE(startMovement());

    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        SCOPED_TRACE(game == &mMatch.authority() ? "authority" : "client");
        EXPECT_FALSE(game->isGameOver());
        EXPECT_EQ(game->getTurnNumber(), 4) << "the rest of the turn ran as well";
        VXCard* planetB = cardOn(*game, mSystemIDs[1]);
        EXPECT_EQ(cardOn(*game, mBomberID)->getContainingElement(), planetB) << "arrived";
        EXPECT_NE(cardOn(*game, mCitizenID)->getContainingElement(), planetB) << "bombed";
        EXPECT_EQ(planetB->getIntegerProperty(VXCard::kOwnerKey), holderOf(*game, 1)) << "conquered";
        EXPECT_TRUE(cardOn(*game, mRaiderID)->getLocationCard()->isCardType(VXCard::kTravelGroupType));
        VXCard* wandering = cardOn(*game, mWandererID)->getLocationCard();
        EXPECT_TRUE(wandering->isCardType(VXCard::kTravelGroupType));
        EXPECT_EQ(wandering->getIntegerProperty(VXCard::kDestinationKey), mSystemIDs[2]);
        // A, left without influence, is blockaded and makes half its
        // production; B, seat 1's now, grants its culture.
        EXPECT_EQ(cardOn(*game, mSystemIDs[0])->getIntegerProperty(VXCard::kBuildPointsKey), 4);
        EXPECT_EQ(game->getPlayer(1)->getHolderCard()->getAttributeValue(VXCard::kDestinyKey, nullptr), 3);
    }
    EXPECT_EQ(mMatch.firstDifference(), "");
    const std::string after = mapStanding(mMatch.authority(), mSystemIDs);
    EXPECT_NE(after, before);
    EXPECT_EQ(mapStanding(mMatch.client(), mSystemIDs), after);
}

// A message the client's phase does not wait for, or of another phase's
// shape, is the match's error on the client, which crashes nowhere.
TEST_F(MapTurnLoopbackTest, AWrongMapMessageIsTheClientsError)
{
    VXGame& client = mMatch.client();
    // The client, in its bombing phase, waits for the authority; what comes
    // is a wandering.
    ASSERT_NO_FATAL_FAILURE(startMovement([&client] { return phaseOf(client) == 20032; }));
    ASSERT_EQ(phaseOf(client), 20032);
    client.setSendFatalErrors(false);
    ValueData wanderers;
    wanderers.ensureIntValueMap();
    ValueData destinations;
    destinations.ensureIntIntMap();
    GameCommand_StateSpecificMessage message(&mMatch.authority());
    message.setValue1(&wanderers);
    message.setValue2(&destinations);
    message.attachToGame(&client);
    message.execute();
    EXPECT_TRUE(client.isGameOver());
    EXPECT_EQ(cardOn(client, mCitizenID)->getContainingElement(), cardOn(client, mSystemIDs[1]))
        << "nothing was bombed";
}
