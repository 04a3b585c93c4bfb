#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/playerplayarea.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxaction.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/networkdefaults.h"

#include "benchmarkmatch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kActiveAbilities = 60;
constexpr int32_t kHandCards = 10;
// Installed under these, an action answers every phase and event.
constexpr int32_t kAnyEvent = 1;
constexpr int32_t kAnyPhase = 1;
constexpr int32_t kFirstAbilityID = 700;

// The local player's planning orders in a standalone match: 60 abilities of
// his ships in play answer the phase, and he holds 10 cards. The stores are
// emptied with the match, which is made again for each run.
class PlanningHints
{
public:
    PlanningHints()
    {
        setTestNetworkDefaults();
        defineCard(100016, VXCard::kPlayerCardType, {});
        const int32_t ship = defineCard(2, VXCard::kShipType, {});
        auto* play = new VXAction;
        play->setActionID(Card::kDefaultPlayActionID);
        play->setActionType(1);
        ActionDB::instance().addToCache(play);
        mGame.setStandaloneGame(true);
        mGame.setServerMode(true);
        PlayArea* board = startBoardMatch(mGame, 2);
        Player* local = mGame.getPlayer(1);
        const ValueData controller = integerValue(local->getHolderCard()->getElementID());
        for (int32_t index = 0; index < kActiveAbilities; ++index) {
            VXCard* card = addCard(ship);
            card->moveTo(board, kPlayAreaContainmentType);
            card->setInPlay(true);
            card->setProperty(VXCard::kControllerKey, controller);
            auto* ability = new VXAction;
            ability->setActionID(kFirstAbilityID + index);
            ActionDB::instance().addToCache(ability);
            mGame.installAction(kAnyEvent, kAnyPhase, card, ability, card->getElementID());
        }
        for (int32_t index = 0; index < kHandCards; ++index)
            addCard(ship)->moveTo(local->getPlayArea()->getHand(), kPlayAreaContainmentType);
        StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
        machine->pushState(new VXPlanningPhaseState(machine));
        mOrders = dynamic_cast<VXSimultaneousQueuedPlayState*>(machine->getCurrentState());
        mGame.deleteDisplayActions();
    }
    ~PlanningHints()
    {
        mGame.getCurrentTurn()->getCurrentStateMachine()->clearStates();
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
    }

    // The players with hints; the posted hints are dropped.
    size_t updateHints()
    {
        std::vector<Player*> players;
        mOrders->updateHints(players);
        mGame.deleteDisplayActions();
        return players.size();
    }

    bool isReady() const { return mOrders != nullptr; }

private:
    VXCard* addCard(int32_t archetypeID)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->setArchetypeID(archetypeID);
        return card;
    }

    VXGame mGame;
    VXSimultaneousQueuedPlayState* mOrders = nullptr;
};

// The hints of the planning orders: the local player's usable abilities and
// hand cards, posted for the board.
void BM_PlanningHints(benchmark::State& state)
{
    PlanningHints hints;
    if (!hints.isReady() || hints.updateHints() != 1) {
        state.SkipWithError("the planning orders did not start or found no hints");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hints.updateHints());
}
BENCHMARK(BM_PlanningHints);

} // namespace
