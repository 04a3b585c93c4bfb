/*
 * Times saving a half-played match to a binary archive and restoring it. midGame builds the same
 * two-player match for both benchmarks, with cards spread over the play areas, modifiers, a
 * current turn and a state machine. The save benchmark writes that match again and again, while
 * the restore benchmark archives it once and reads the bytes back on each pass. The class
 * factories are registered before either one builds its match.
 */
#include "common/all/binarystream.h"
#include "common/all/corefactories.h"
#include "common/all/valuedata.h"
#include "common/command/commandfactories.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/genericgamefactories.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/messages/messagefactories.h"
#include "common/node/nodefactories.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesfactories.h"
#include "common/state/genericstatefactories.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/playerareasturn.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kArchiveBenchmarkGameID = 5;
constexpr int32_t kCardsPerPlayer = 60;
constexpr int32_t kModifiersPerPlayer = 20;
constexpr int32_t kStrengthKey = 40;

// The saved match and the matches it is restored into are both of this class, so they make the
// same kind of turn.
class BenchmarkGame : public Game
{
public:
    GameTurn* createGameTurn() override { return new PlayerAreasTurn; }
};

// Both benchmarks call this, since a filter may run either alone. The library may also enter a
// benchmark function several times, so repeating the registration has to stay harmless.
void registerArchiveClasses()
{
    registerCoreFactories();
    registerMessageFactories();
    registerNodeFactories();
    registerRulesFactories();
    registerGenericGameFactories();
    registerAllCommandObjects();
    registerStateClasses();
}

// Two players with 60 cards each: 30 in the draw deck, 10 in the hand, 5 in
// the discard pile and 15 in play, 20 of whose cards carry a static modifier
// of the holder card; a turn of player 1 with a state.
std::unique_ptr<BenchmarkGame> midGame()
{
    auto game = std::make_unique<BenchmarkGame>();
    game->setGameID(kArchiveBenchmarkGameID);
    game->setPlayerCount(2);
    game->setPlayerOrderData({1, 2});
    game->setOrderedAccountIDs({11, 12});
    // A fixed seed gives the random source the same start in each match built.
    game->seedRandomSource(4660);
    for (int32_t seat = 0; seat < 2; ++seat)
        game->addPlayer(new Player);
    EvaluationEnvironment environment;
    environment.setGame(game.get());
    ValueData one;
    one.setInteger(1);
    for (Player* player : game->getPlayers()) {
        PlayerPlayArea* area = player->getPlayArea();
        // The environment is shared by both players, so the origin card is switched before each
        // player's modifiers are set up.
        environment.setOriginCard(player->getHolderCard());
        for (int32_t index = 0; index < kCardsPerPlayer; ++index) {
            auto* card = new Card;
            card->addCardToGameForPlayer(game.get(), player->getPlayerID());
            // Index 0 to 29 goes to the deck, 30 to 39 to the hand, 40 to 44 to the discard pile
            // and 45 to 59 to the play area itself. The cast gives the last branch the common base
            // pointer type.
            PlayElement* place = index < 30 ? area->getDrawDeck()
                                 : index < 40 ? area->getHand()
                                 : index < 45 ? area->getDiscardPile()
                                              : static_cast<PlayElement*>(area);
            card->moveTo(place, kPlayAreaContainmentType);
            card->setInPlay(place == area);
            // 60 - 20 = 40, so the modified cards are the five in the discard pile and the fifteen
            // in play.
            if (index >= kCardsPerPlayer - kModifiersPerPlayer) {
                auto* modifier = new AttributeModifier;
                modifier->setGame(game.get());
                modifier->setModifierType(kStaticAttributeModifierType);
                modifier->setup(player->getHolderCard(), nullptr, kStrengthKey, &one, &environment);
                card->addModifier(kStrengthKey, modifier, &environment);
            }
        }
    }
    GameTurn* turn = game->createGameTurn();
    turn->setGame(game.get());
    game->setCurrentTurn(turn);
    turn->setActivePlayer(game->getPlayer(1));
    StateMachine* machine = turn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    // Building the match may queue display actions; they are deleted and the list cleared, so the
    // match is handed over with none pending.
    for (DisplayAction* action : game->getDisplayActions())
        delete action;
    game->getDisplayActions().clear();
    return game;
}

void BM_SaveGame(benchmark::State& state)
{
    registerArchiveClasses();
    auto game = midGame();
    int64_t bytes = 0;
    for (auto _ : state) {
        BinaryStream stream;
        game->convertComponentToData(stream);
        // Each pass has a new stream, so its length is the size of that one save and the sum is
        // the total written.
        bytes += stream.getLength();
        benchmark::DoNotOptimize(stream.getLength());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SaveGame);

// Each pass restores the archive into a fresh game.
void BM_RestoreGame(benchmark::State& state)
{
    registerArchiveClasses();
    BinaryStream saved;
    // The match is a temporary, gone at the end of this statement; only its archive is used from
    // here on.
    midGame()->convertComponentToData(saved);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    saved.getData(bytes, length);
    for (auto _ : state) {
        // A new stream per pass starts reading at the first byte. The game is also built and
        // destroyed inside the loop, so both count in the time.
        BinaryStream stream;
        stream.setData(bytes, length);
        BenchmarkGame game;
        if (!game.reconstructComponentFromData(stream)) {
            state.SkipWithError("the restore failed");
            // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}
BENCHMARK(BM_RestoreGame);

} // namespace
