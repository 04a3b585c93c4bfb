/*
 * Times two kinds of card-rule node on a generated match: a target query that narrows a list of
 * ships, and a macro evaluated from one unit in each star system. NodeGalaxy builds the match and
 * keeps the card lists that the benchmarks loop over. Each benchmark makes its own galaxy,
 * configures its node once and shares the galaxy's evaluation environment with it, so the timed
 * loops contain just the queries and the little they need to start afresh.
 */
#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/node/vxmacronode.h"
#include "rules/node/vxtargetquerynode.h"
#include "rules/property/vxarchetype.h"
#include "testsupport/networkdefaults.h"
#include "../game/benchmarkmatch.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSystemCount = 80;
constexpr int32_t kCandidateCount = 300;
constexpr int32_t kPlayerCount = 3;
// The origin card's location, the macro's star system.
constexpr int32_t kOriginLocationCode = 20063;

// 80 star systems in play, each with a unit of every player of differing
// influence; 300 ships of four kinds spread over the systems.
class NodeGalaxy
{
public:
    NodeGalaxy()
    {
        setDataDirectory(mDirectory.path().toStdString() + "/");
        setTestNetworkDefaults();
        const int32_t system = defineCard(1, VXCard::kNodeType, {});
        const int32_t persona = defineCard(2, VXCard::kPersonaType, {});
        std::vector<int32_t> ships;
        // Kinds 0 to 3 get hull 4, 5, 4, 5 and beams 1, 1, 2, 2, so kind 3 alone has both hull 5
        // and beams 2.
        for (int32_t kind = 0; kind < 4; ++kind)
            ships.push_back(defineCard(10 + kind, VXCard::kShipType,
                                       {{VXCard::kHullMaxKey, 4 + kind % 2}, {VXCard::kBeamKey, 1 + kind / 2}}));
        PlayArea* board = startBoardMatch(mGame, kPlayerCount);
        mEnvironment.setGame(&mGame);
        mEnvironment.setPlayer(mGame.getPlayer(1));
        for (int32_t index = 0; index < kSystemCount; ++index) {
            VXCard* node = addCard(0, system);
            node->moveTo(board, kPlayAreaContainmentType);
            for (int32_t seat = 1; seat <= kPlayerCount; ++seat) {
                VXCard* unit = addCard(seat, persona);
                unit->moveTo(node, kBorneContainmentType);
                // The three seats get different values at any one system. Index 0 gives 1, 2, 3
                // and index 2 gives 3, 0, 1, so seat 1's unit leads where index % 4 is 2, at 20 of
                // the 80 systems.
                unit->setProperty(VXCard::kInfluenceKey, integerValue((index + seat) % 4));
                if (seat == 1)
                    mVisitors.push_back(unit);
            }
            mSystems.push_back(node);
        }
        for (int32_t index = 0; index < kCandidateCount; ++index) {
            // Owner, kind and system cycle separately: ship 7 belongs to seat 2, is of kind 3 and
            // goes to system 7. With 300 ships, systems 0 to 59 hold four ships and the other 20
            // hold three.
            VXCard* ship = addCard(1 + index % kPlayerCount, ships[index % ships.size()]);
            ship->moveTo(mSystems[index % kSystemCount], kBorneContainmentType);
            mCandidates.push_back(ship);
        }
    }
    // The archetype database is one shared instance that would outlive the galaxy, so it is closed
    // here and the next galaxy can define the same card numbers again.
    ~NodeGalaxy() { ArchetypeDB::destroyInstance(); }

    EvaluationEnvironment& environment() { return mEnvironment; }
    const CardList& candidates() const { return mCandidates; }
    const std::vector<VXCard*>& visitors() const { return mVisitors; }
    Card* holderOf(int32_t seat) { return mGame.getPlayer(seat)->getHolderCard(); }

private:
    VXCard* addCard(int32_t playerID, int32_t archetypeID) { return addCardInPlay(mGame, playerID, archetypeID); }

    // Members are destroyed in reverse order: the environment goes before the game it was given,
    // and the directory goes last.
    QTemporaryDir mDirectory;
    VXGame mGame;
    EvaluationEnvironment mEnvironment;
    std::vector<VXCard*> mSystems;
    std::vector<VXCard*> mVisitors;
    CardList mCandidates;
};

// A target choice among 300 ships by type, hull and beams.
void BM_VXTargetQueryThreeCriteria(benchmark::State& state)
{
    NodeGalaxy galaxy;
    VXTargetQueryNode query;
    query.setPile(1);
    query.setPropValue(Card::kCardTypeKey, integerValue(VXCard::kShipType));
    // Together with the beams below this fits kind 3, which is 75 of the 300 ships.
    query.setPropValue(VXCard::kHullMaxKey, integerValue(5));
    query.setPropValue(VXCard::kBeamKey, integerValue(2));
    EvaluationEnvironment& environment = galaxy.environment();
    environment.setTestingPreconditions(true);
    size_t valid = 0;
    for (auto _ : state) {
        // getValidTargets narrows the list it is given, so each pass needs a new copy of all 300
        // ships. The copying is part of the measured time.
        CardList targets = galaxy.candidates();
        query.getValidTargets(targets, &environment);
        valid = targets.size();
        benchmark::DoNotOptimize(valid);
    }
    state.counters["valid"] = static_cast<double>(valid);
}
BENCHMARK(BM_VXTargetQueryThreeCriteria);

// Whether seat 1 has the highest influence, asked at each of 80 systems.
void BM_VXMacroHighestInfluenceAt80Systems(benchmark::State& state)
{
    NodeGalaxy galaxy;
    VXMacroNode macro;
    macro.setMacro(20017);
    // Names the system through the origin card instead of a fixed card, so the value is set once
    // and the loop moves the question by changing the origin.
    macro.getNodeKeyMap()[47] = std::make_unique<ValueData>(integerValue(kOriginLocationCode));
    EvaluationEnvironment& environment = galaxy.environment();
    environment.setQueryIterator(galaxy.holderOf(1));
    int32_t matches = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter reported at the end is the matches of one pass over
        // the systems, not a total over all iterations.
        matches = 0;
        for (VXCard* visitor : galaxy.visitors()) {
            environment.setOriginCard(visitor);
            ValueData result;
            matches += macro.evaluate(result, &environment) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = matches;
}
BENCHMARK(BM_VXMacroHighestInfluenceAt80Systems);

} // namespace
