#include "common/all/valuedata.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxarchetype.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxvotingphasestate.h"
#include "testsupport/networkdefaults.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kShipsPerFleet = 40;

ValueData integerOf(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

ValueData integersOf(const std::vector<int32_t>& numbers)
{
    ValueData value;
    value.ensureIntegerList();
    value.getValueAsIntegerList() = numbers;
    return value;
}

int32_t defineCard(int32_t cardNumber, std::vector<std::pair<int32_t, ValueData>> properties)
{
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerOf(cardNumber > 1000 ? 100 : 1));
    data->setProperty(Archetype::kCardNumberKey, integerOf(cardNumber % 1000));
    for (const auto& [key, value] : properties)
        data->setProperty(key, value);
    archetype->setFormatSpecificData(std::move(data));
    archetype->computeArchetypeID();
    ArchetypeDB::instance().addToCache(archetype.get());
    return archetype.release()->getArchetypeID();
}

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
        defineCard(100582, {{Card::kCardTypeKey, integerOf(20016)}});
        const int32_t system = defineCard(1, {{Card::kCardTypeKey, integerOf(VXCard::kNodeType)}});
        const int32_t ship = defineCard(2,
                                        {{Card::kCardTypeKey, integerOf(VXCard::kShipType)},
                                         {Card::kKeywordsKey, integersOf({20081, 20082, 20083, 20084})},
                                         {VXCard::kTorpedoKey, integerOf(2)},
                                         {VXCard::kMissileKey, integerOf(2)},
                                         {VXCard::kBeamKey, integerOf(2)},
                                         {VXCard::kCannonKey, integerOf(2)},
                                         {VXCard::kTorpedoFireRateKey, integerOf(2)},
                                         {VXCard::kMissileFireRateKey, integerOf(2)},
                                         {VXCard::kBeamFireRateKey, integerOf(2)},
                                         {VXCard::kCannonFireRateKey, integerOf(2)},
                                         {VXCard::kHullMaxKey, integerOf(6)}});
        const int32_t persona = defineCard(
            3, {{Card::kCardTypeKey, integerOf(VXCard::kPersonaType)}, {VXCard::kLeadershipKey, integerOf(3)}});
        for (int32_t seat = 0; seat < 2; ++seat)
            mGame.addPlayer(new VXPlayer);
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
                fighter->setProperty(VXCard::kHullCurrentKey, integerOf(1 + index % 6));
                fighter->moveTo(mNode, kBorneContainmentType);
            }
        }
        mMachine->pushState(new VXVotingPhaseState(mMachine));
    }
    ~TwoFleets() { ArchetypeDB::destroyInstance(); }

    // Fights the ten rounds; the number of shots.
    int32_t fight()
    {
        auto* battle = new VXBattleState(mMachine);
        battle->setBattleLocation(mNode->getElementID());
        mMachine->pushState(battle);
        int32_t shots = 0;
        while (mMachine->getStateCount() > 1) {
            StateMachineState* current = mMachine->getCurrentState();
            if (current == battle) {
                answer(*battle);
                continue;
            }
            if (dynamic_cast<HandleResponseState*>(current->getPreviousState())) {
                mMachine->peekReturnValueMap()->setIntegerValue(kActionReturn,
                                                                HandleResponseState::kDropCommandResponse);
                shots += battle->getStep() == VXBattleState::kShipFiringBattleState ? 1 : 0;
            }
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
        const bool initiative = battle.getStep() == VXBattleState::kDoBattleRoundBattleState;
        const ValueData first
            = initiative ? integersOf(battle.getInitPlayerList()) : integerOf(battle.getCurrentShip());
        const ValueData second = integerOf(initiative ? battle.getBattleRound() : battle.getRandomShip());
        mGame.stateSpecificMessage(2, &first, &second, 0, 0, 0, true);
    }

    VXCard* addCard(int32_t playerID, int32_t archetypeID)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&mGame, playerID);
        card->setArchetypeID(archetypeID);
        card->setInPlay(true);
        return card;
    }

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
    state.counters["shots"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VXBattleTenRoundsOfTwoFleets)->Unit(benchmark::kMillisecond);

} // namespace
