/*
 * Times whole ship battles by driving the game's state machine by hand. A fixture builds the match
 * once and leaves a voting state at the bottom of the machine; an iteration pushes a new battle
 * state above it and loops until the voting state is alone again. Within that loop the fixture
 * plays two parts: it sends the decisions the battle waits for, and it fills in the answers to
 * response states before letting the machine go on. The match, its ships and its random source are
 * carried over from one battle to the next rather than rebuilt.
 */
#include "common/all/valuedata.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxvotingphasestate.h"
#include "testsupport/networkdefaults.h"

#include "benchmarkmatch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Counted for one side, so the node carries 80 ships and two leaders.
constexpr int32_t kShipsPerFleet = 40;

// Two fleets of 40 ships, each ship with all four weapons and fire rate 2,
// and a leader each, at one star system over a waiting council vote. The seat
// is a client fed with the decisions an authority computes; every shot gets
// its damage card and is then dropped by a response to its first event, so
// the battle measures the rounds, the firing order and the targets, not the
// damage.
class TwoFleets
{
public:
    TwoFleets()
    {
        setTestNetworkDefaults();
        defineCard(100016, {});
        // The card that carries each hit.
        defineCard(100582, {{Card::kCardTypeKey, integerValue(20016)}});
        const int32_t system = defineCard(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        const int32_t ship = defineCard(2,
                                        {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                         {Card::kKeywordsKey, integerListValue({20081, 20082, 20083, 20084})},
                                         {VXCard::kTorpedoKey, integerValue(2)},
                                         {VXCard::kMissileKey, integerValue(2)},
                                         {VXCard::kBeamKey, integerValue(2)},
                                         {VXCard::kCannonKey, integerValue(2)},
                                         {VXCard::kTorpedoFireRateKey, integerValue(2)},
                                         {VXCard::kMissileFireRateKey, integerValue(2)},
                                         {VXCard::kBeamFireRateKey, integerValue(2)},
                                         {VXCard::kCannonFireRateKey, integerValue(2)},
                                         {VXCard::kHullMaxKey, integerValue(6)}});
        const int32_t persona = defineCard(
            3, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}, {VXCard::kLeadershipKey, integerValue(3)}});
        for (int32_t seat = 0; seat < 2; ++seat)
            mGame.addPlayer(new VXPlayer);
        // The fixture seeds here and not in fight(), so it does not set a second battle back to
        // this seed.
        mGame.seedRandomSource(5);
        auto* turn = static_cast<VXGameTurn*>(mGame.createGameTurn());
        turn->setGame(&mGame);
        turn->setPhase(20031);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
        auto* board = new PlayArea;
        board->addToGame(&mGame);
        VXCard* galaxy = addCard(0, defineCard(4, {}));
        mGame.setGalaxyID(galaxy->getElementID());
        mNode = addCard(0, system);
        mNode->moveTo(board, kPlayAreaContainmentType);
        for (int32_t playerID = 1; playerID <= 2; ++playerID) {
            addCard(playerID, persona)->moveTo(mNode, kBorneContainmentType);
            for (int32_t index = 0; index < kShipsPerFleet; ++index) {
                VXCard* fighter = addCard(playerID, ship);
                // Spreads the hulls over 1 to 6, so none exceeds the maximum of 6 set above: index
                // 0 gives 1, index 5 gives 6 and index 6 gives 1 again. With 40 ships a side,
                // hulls 1 to 4 occur seven times and hulls 5 and 6 six times.
                fighter->setProperty(VXCard::kHullCurrentKey, integerValue(1 + index % 6));
                fighter->moveTo(mNode, kBorneContainmentType);
            }
        }
        // This state is the floor of the stack. fight() takes a count of one as the end of the
        // battle, so exactly one state must be waiting here.
        mMachine->pushState(new VXVotingPhaseState(mMachine));
    }
    // The archetype store is a singleton and not a member, so it has to be emptied by hand when
    // the fixture goes.
    ~TwoFleets() { ArchetypeDB::destroyInstance(); }

    // Fights the ten rounds; the number of shots.
    int32_t fight()
    {
        auto* battle = new VXBattleState(mMachine);
        battle->setBattleLocation(mNode->getElementID());
        mMachine->pushState(battle);
        int32_t shots = 0;
        // The current state is read afresh on each pass, because answering the battle or reaching
        // a synch point can change the top of the stack.
        while (mMachine->getStateCount() > 1) {
            StateMachineState* current = mMachine->getCurrentState();
            if (current == battle) {
                answer(*battle);
                continue;
            }
            // The drop answer must be in the return value map before synchPointReached() below
            // moves the machine on. Responses met outside the firing step are dropped too, but do
            // not count as shots.
            if (dynamic_cast<HandleResponseState*>(current->getPreviousState())) {
                mMachine->peekReturnValueMap()->setIntegerValue(kActionReturn,
                                                                HandleResponseState::kDropCommandResponse);
                shots += battle->getStep() == VXBattleState::kShipFiringBattleState ? 1 : 0;
            }
            // A false result ends the fight early; the shots counted so far are still returned.
            if (!mGame.synchPointReached(1))
                break;
        }
        mMachine->clearReturnValueMaps();
        return shots;
    }

private:
    // The authority's decision for the step the battle waits in.
    void answer(VXBattleState& battle)
    {
        // One message serves two kinds of decision. For a new round it carries the initiative list
        // and the round number, otherwise the current ship and the random ship. The values are
        // read from the battle itself, so the seat is fed what its own state holds.
        const bool initiative = battle.getStep() == VXBattleState::kDoBattleRoundBattleState;
        const ValueData first
            = initiative ? integerListValue(battle.getInitPlayerList()) : integerValue(battle.getCurrentShip());
        const ValueData second = integerValue(initiative ? battle.getBattleRound() : battle.getRandomShip());
        mGame.stateSpecificMessage(2, &first, &second, 0, 0, 0, true);
    }

    VXCard* addCard(int32_t playerID, int32_t archetypeID) { return addCardInPlay(mGame, playerID, archetypeID); }

    VXGame mGame;
    StateMachine* mMachine = nullptr;
    VXCard* mNode = nullptr;
};

void BM_VXBattleTenRoundsOfTwoFleets(benchmark::State& state)
{
    TwoFleets fleets;
    int64_t shots = 0;
    for (auto _ : state)
        shots += fleets.fight();
    // kAvgIterations divides the sum by the number of iterations, so the counter reports shots per
    // battle.
    state.counters["shots"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VXBattleTenRoundsOfTwoFleets)->Unit(benchmark::kMillisecond);

} // namespace
