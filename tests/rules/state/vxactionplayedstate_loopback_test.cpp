/*
 * Drives one card play through two connected games and compares them once the messages between
 * them are delivered. Each game's state machine gets a result state, the play's input map and then
 * the play itself; the stack heights before and after delivery show which side has finished.
 */
#include "battlecards.h"
#include "common/game/gameturn.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxactionplayedstate.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporarydatadirectory.h"
#include "vxactionplayfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// Seat 1 deploys a ship from his hand to a node on both games: the
// authority resolves the play in one go, the client behind the authority's
// synch points, and both end alike.
TEST(LoopbackPlayTest, BothSeatsResolveTheSamePlayWithoutADifference)
{
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    TemporaryDataDirectory data;
    setTestNetworkDefaults();
    storeDefaultPlayAction();
    const int32_t shipKind = storeBattleCard(1, 810, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    const int32_t nodeKind = storeBattleCard(1, 811, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});

    LoopbackMatch match;
    match.startTurn(1);
    const int32_t nodeID = match.addCard(2, nodeKind, false);
    const int32_t shipID = match.addCard(1, shipKind, true);
    for (VXGame* game : {&match.authority(), &match.client()}) {
        StateMachine* machine = game->getCurrentTurn()->getCurrentStateMachine();
        machine->pushState(new PlayResultState(machine));
        // Pushing the play enters it at once, so its input must already be on the machine. The
        // play takes that map, hence a fresh one for each game.
        machine->pushReturnValueMap(cardPlayMap(1, shipID, nodeID));
        machine->pushState(new VXActionPlayedState(machine));
    }
    // A count of 1 is the result state alone: the authority's play has ended inside its push,
    // before any delivery.
    EXPECT_EQ(match.authority().getCurrentTurn()->getCurrentStateMachine()->getStateCount(), 1u);
    EXPECT_GT(match.client().getCurrentTurn()->getCurrentStateMachine()->getStateCount(), 1u)
        << "the client waits for the authority";
    ASSERT_TRUE(match.deliverAll());
    EXPECT_EQ(match.firstDifference(), "");
    // Agreement alone would also hold if both plays had failed alike, so the outcome is checked on
    // each game.
    for (VXGame* game : {&match.authority(), &match.client()}) {
        SCOPED_TRACE(game->getGameID());
        StateMachine* machine = game->getCurrentTurn()->getCurrentStateMachine();
        ASSERT_EQ(machine->getStateCount(), 1u);
        // One map went in and was taken, so the one left is the result.
        ASSERT_EQ(machine->getReturnValueMapCount(), 1u);
        EXPECT_TRUE(machine->peekReturnValueMap()->getBooleanValue(kResultReturn));
        auto* ship = dynamic_cast<Card*>(game->getPlayElement(shipID));
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->getContainingElement(), game->getPlayElement(nodeID));
        EXPECT_TRUE(ship->isInPlay());
    }
}

} // namespace
