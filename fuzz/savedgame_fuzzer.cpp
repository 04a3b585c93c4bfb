// Restores saved matches changed the way a tampered save changes them. The
// archive of a match in play is read as a run of compact integers (element,
// state and command ids, counts, list entries and the bytes of texts alike);
// the input names which of them to replace and by what. A changed archive is
// restored into a fresh game; when it reads, the game must save again and
// play on. Nothing may crash, hang or read outside its buffer.

#include "common/all/binarystream.h"
#include "common/all/exception.h"
#include "common/all/wrappingarithmetic.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "enginefactories.h"
#include "unloggedruns.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kDuration = 3;
constexpr int32_t kInstalledActionID = 9001;
// Values that tampered saves like to hold.
constexpr int32_t kTelling[] = {-1, 0, 1, 2, INT32_MAX, INT32_MIN, 99999, 100001};

Card* addCardTo(Game& game, int32_t playerID, PlayElement* place)
{
    auto* card = new Card;
    card->addCardToGameForPlayer(&game, playerID);
    card->moveTo(place, kPlayAreaContainmentType);
    return card;
}

// The archive of a match in play: two seated players with cards in hand, in
// the draw deck and in play, an installed action, a command held for a
// duration, a card active everywhere and a turn whose machine holds a state.
std::vector<uint8_t> savedMatch()
{
    auto* action = new Action;
    action->setActionID(kInstalledActionID);
    ActionDB::instance().addToCache(action);
    Game game;
    game.setPlayerCount(2);
    game.setPlayerOrderData({1, 2});
    game.setOrderedAccountIDs({11, 12});
    game.setFirstPlayerID(1);
    game.setGameIsSetup(true);
    game.setGameStarted();
    game.seedRandomSource(4660);
    for (int32_t accountID : {11, 12}) {
        auto* player = new Player;
        game.addPlayer(player);
        player->setAccountID(accountID);
    }
    Player* first = game.getPlayer(1);
    Player* second = game.getPlayer(2);
    addCardTo(game, 1, first->getPlayArea()->getHand());
    addCardTo(game, 1, first->getPlayArea()->getDrawDeck());
    Card* inPlay = addCardTo(game, 2, second->getPlayArea());
    inPlay->setInPlay(true);
    game.addIgnoreActive(inPlay);
    game.installAction(1, 27, first->getHolderCard(), action, 0);
    EvaluationEnvironment environment;
    environment.setGame(&game);
    environment.setOriginCard(first->getHolderCard());
    game.addCommandWithDuration(kDuration, new CommandObject(&environment), first->getHolderCard());
    GameTurn* turn = game.createGameTurn();
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    turn->setActivePlayer(first);
    StateMachine* machine = turn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    BinaryStream stream;
    game.convertComponentToData(stream);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The archive and the compact integers it reads as, each with where its
// bytes end; an integer left as it is keeps its very bytes.
struct Tokens
{
    std::vector<uint8_t> bytes;
    std::vector<int32_t> integers;
    std::vector<int32_t> ends;
};

Tokens tokensOf(const std::vector<uint8_t>& bytes)
{
    Tokens tokens;
    tokens.bytes = bytes;
    BinaryStream stream;
    stream.setData(bytes.data(), static_cast<int32_t>(bytes.size()));
    int32_t value = 0;
    while (stream.readInt(value)) {
        tokens.integers.push_back(value);
        tokens.ends.push_back(stream.getReadPosition());
    }
    return tokens;
}

// Each three input bytes replace one integer: two pick it, the third picks
// a telling value or another integer of the archive, one off.
std::vector<uint8_t> tampered(const Tokens& saved, const uint8_t* data, size_t size)
{
    std::vector<int32_t> integers = saved.integers;
    std::vector<bool> replaced(integers.size(), false);
    for (size_t at = 0; at + 3 <= size && !integers.empty(); at += 3) {
        const size_t index = (size_t{data[at]} << 8 | data[at + 1]) % integers.size();
        const uint8_t choice = data[at + 2];
        constexpr size_t kTellingCount = sizeof kTelling / sizeof kTelling[0];
        if (choice < kTellingCount) {
            integers[index] = kTelling[choice];
        } else {
            const int32_t other = integers[(index + choice) % integers.size()];
            integers[index] = wrappingAdd(other, static_cast<int32_t>(choice % 3) - 1);
        }
        replaced[index] = true;
    }
    BinaryStream stream;
    int32_t start = 0;
    for (size_t index = 0; index < integers.size(); ++index) {
        const int32_t end = saved.ends[index];
        if (replaced[index])
            stream.writeInt(integers[index]);
        else
            stream.writeBytes(saved.bytes.data() + start, end - start);
        start = end;
    }
    stream.writeBytes(saved.bytes.data() + start, static_cast<int32_t>(saved.bytes.size()) - start);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

const Tokens& savedTokens()
{
    static const Tokens tokens = [] {
        discardErrorLogs();
        registerEngineFactories();
        return tokensOf(savedMatch());
    }();
    return tokens;
}

// A restored match saves again and plays on: its cards are collected, the
// duration runs out and the hints are refreshed.
void playOn(Game& game)
{
    BinaryStream again;
    game.convertComponentToData(again);
    if (game.getCurrentTurn()) {
        CardList cards;
        game.collectAllCards(cards);
    }
    game.expireCommands(kDuration);
    game.updateHints();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes = tampered(savedTokens(), data, size);
    BinaryStream stream;
    stream.setData(bytes.data(), static_cast<int32_t>(bytes.size()));
    try {
        Game game;
        if (game.reconstructComponentFromData(stream))
            playOn(game);
    } catch (Exception* thrown) {
        delete thrown;
    }
    return 0;
}
