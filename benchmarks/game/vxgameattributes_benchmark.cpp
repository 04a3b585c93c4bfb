/*
 * Times the recalculation of card attributes on a populated board. The fixture builds the match
 * once, gives each unit two static modifiers, and then repeats the update with the same cards. One
 * evaluation environment, bound to the game before the first modifier is made, serves both the
 * setup and the timed updates.
 */
#include "common/all/valuedata.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxattributemodifier.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/networkdefaults.h"

#include "benchmarkmatch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSystemCount = 40;
// Divided by kSystemCount with integer division, 120 / 40 = 3 units a system. Keep it a multiple,
// or the remainder is silently left out.
constexpr int32_t kUnitCount = 120;
constexpr int32_t kPlayerCount = 2;

// A mid-game galaxy: two players, 40 star systems in play with three units
// each, ships and personas carrying a static modifier on two of the
// attributes the board shows.
class MidGame
{
public:
    MidGame()
    {
        setTestNetworkDefaults();
        defineCard(100016, VXCard::kPlayerCardType, {});
        const int32_t system = defineCard(1, VXCard::kNodeType, {{VXCard::kProductionKey, 2}, {VXCard::kCultureKey, 1}});
        const int32_t ship = defineCard(2, VXCard::kShipType,
                                        {{VXCard::kHullMaxKey, 6}, {VXCard::kHullCurrentKey, 5}, {VXCard::kBeamKey, 2},
                                         {VXCard::kJumpFactorKey, 3}, {VXCard::kInfluenceKey, 1}});
        const int32_t persona = defineCard(3, VXCard::kPersonaType, {{VXCard::kLeadershipKey, 3}, {VXCard::kInfluenceKey, 2}});
        mGame.setStandaloneGame(true);
        PlayArea* board = startBoardMatch(mGame, kPlayerCount);
        mEnvironment.setGame(&mGame);
        for (int32_t index = 0; index < kSystemCount; ++index) {
            VXCard* node = addCard(0, system);
            node->moveTo(board, kPlayAreaContainmentType);
            for (int32_t unit = 0; unit < kUnitCount / kSystemCount; ++unit) {
                // The first unit of a system is its persona and the other two are ships, which
                // makes 40 personas and 80 ships.
                const bool isShip = unit != 0;
                // Alternates the owners so that both players have units at each system: the first
                // system's units go to players 1, 2, 1 and the next one's to 2, 1, 2.
                VXCard* card = addCard(1 + (index + unit) % kPlayerCount, isShip ? ship : persona);
                card->moveTo(node, kBorneContainmentType);
                modify(card, VXCard::kInfluenceKey, 1);
                modify(card, isShip ? VXCard::kHullMaxKey : VXCard::kLeadershipKey, 2);
            }
        }
    }
    ~MidGame() { ArchetypeDB::destroyInstance(); }

    void updateAttributes()
    {
        // The display actions are dropped after each update, so that they do not pile up from one
        // iteration to the next.
        mGame.updateAttributes(&mEnvironment);
        mGame.deleteDisplayActions();
    }

private:
    VXCard* addCard(int32_t playerID, int32_t archetypeID) { return addCardInPlay(mGame, playerID, archetypeID); }

    void modify(VXCard* card, int32_t key, int32_t amount)
    {
        auto* modifier = new VXAttributeModifier;
        modifier->setGame(&mGame);
        modifier->setModifierType(kStaticAttributeModifierType);
        const ValueData value = integerValue(amount);
        // The modifier needs its game and type before setup(), and is attached to the card only
        // afterwards, under the same key. The value is a local passed by address, valid until this
        // method returns.
        modifier->setup(card, nullptr, key, &value, nullptr, &mEnvironment);
        card->addModifier(key, modifier, &mEnvironment);
    }

    VXGame mGame;
    // Declared after the game it points to, so it is destroyed before it.
    EvaluationEnvironment mEnvironment;
};

// Every card of the galaxy recomputes the attributes the board shows once
// the change counter moved.
void BM_VXGameUpdateAttributes(benchmark::State& state)
{
    MidGame game;
    for (auto _ : state)
        game.updateAttributes();
}
BENCHMARK(BM_VXGameUpdateAttributes);

} // namespace
