// Restores saved matches changed the way a tampered save changes them. The
// archive of a match in play is read as a run of compact integers (element,
// state and command ids, counts, list entries and the bytes of texts alike);
// the input names which of them to replace and by what. A changed archive is
// restored into a fresh game; when it reads, the game must save again and
// play on, and a replacement message that names a card's bearer is handed
// to it. Nothing may crash, hang or read outside its buffer.
//
// The first input byte picks the match: odd bytes one whose bearer chain is
// longer than a restore accepts. Both hold what a tampered id can make into
// a shape no match makes: two cards with a modifier each, a command held for
// a duration and one held by a waiting response state, a chain of borne cards.

#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/all/exception.h"
#include "common/all/wrappingarithmetic.h"
#include "common/command/commandobject.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_replacecard.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/handleresponsestate.h"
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

constexpr int32_t kModifiedKey = 40;
constexpr int32_t kChainLinks = 3;
constexpr size_t kLongChainLinks = Game::kMaxContainmentDepth + 20;

ValueData integer(int32_t value)
{
    ValueData made;
    made.setInteger(value);
    return made;
}

// A response state that waits where it entered, holding its commands.
class WaitingResponseState : public HandleResponseState
{
public:
    using HandleResponseState::HandleResponseState;
    bool enterState() override { return true; }
};

// The definition every card of the match is bound to (a replacement names
// the definition of its card).
int32_t cardDefinition()
{
    constexpr int32_t kArchetypeID = 1000077;
    static const bool defined = [] {
        auto archetype = std::make_unique<Archetype>();
        archetype->setFormatSpecificData(std::make_unique<FormatSpecificData>());
        archetype->setArchetypeID(kArchetypeID);
        return ArchetypeDB::instance().addToCache(archetype.release());
    }();
    return defined ? kArchetypeID : 0;
}

Card* addCardTo(Game& game, int32_t playerID, PlayElement* place, int32_t containmentType = kPlayAreaContainmentType)
{
    auto* card = new Card;
    card->addCardToGameForPlayer(&game, playerID);
    card->setArchetypeID(cardDefinition());
    card->moveTo(place, containmentType);
    return card;
}

void addModifier(Game& game, Card* card, EvaluationEnvironment& environment)
{
    auto* modifier = new AttributeModifier;
    modifier->setGame(&game);
    modifier->setModifierType(kStaticAttributeModifierType);
    const ValueData three = integer(3);
    modifier->setup(game.getPlayer(1)->getHolderCard(), nullptr, kModifiedKey, &three, &environment);
    card->addModifier(kModifiedKey, modifier, &environment);
}

// The archive of a match in play: two seated players with cards in hand, in
// the draw deck and in play, each of two with a modifier, the hand card
// bearing a chain of cards, an installed action, a command held for a
// duration, a card active everywhere and a turn whose machine holds a state
// and a waiting response state with a command of its own.
std::vector<uint8_t> savedMatch(size_t chainLinks)
{
    Action* action = ActionDB::instance().getAction(kInstalledActionID);
    if (!action) {
        action = new Action;
        action->setActionID(kInstalledActionID);
        ActionDB::instance().addToCache(action);
    }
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
    Card* inHand = addCardTo(game, 1, first->getPlayArea()->getHand());
    addCardTo(game, 1, first->getPlayArea()->getDrawDeck());
    Card* inPlay = addCardTo(game, 2, second->getPlayArea());
    inPlay->setInPlay(true);
    game.addIgnoreActive(inPlay);
    game.installAction(1, 27, first->getHolderCard(), action, 0);
    EvaluationEnvironment environment;
    environment.setGame(&game);
    environment.setOriginCard(first->getHolderCard());
    addModifier(game, inPlay, environment);
    addModifier(game, inHand, environment);
    Card* bearer = inHand;
    for (size_t link = 0; link < chainLinks; ++link)
        bearer = addCardTo(game, 1, bearer, kBorneContainmentType);
    game.addCommandWithDuration(kDuration, new CommandObject(&environment), first->getHolderCard());
    GameTurn* turn = game.createGameTurn();
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    turn->setActivePlayer(first);
    StateMachine* machine = turn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    auto* responses = new WaitingResponseState(machine);
    machine->pushState(responses);
    responses->setCommands({new CommandObject(&environment)});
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

const Tokens& savedTokens(bool longChain)
{
    static const std::vector<Tokens> tokens = [] {
        discardErrorLogs();
        registerEngineFactories();
        return std::vector<Tokens>{tokensOf(savedMatch(kChainLinks)), tokensOf(savedMatch(kLongChainLinks))};
    }();
    return tokens[longChain ? 1 : 0];
}

// A replacement of a borne card by its bearer, and of the bearer by it, as
// the authority would send them.
void replaceAlongAChain(Game& game)
{
    Card* borne = nullptr;
    game.forEachPlayElement([&borne](PlayElement* element) {
        auto* card = dynamic_cast<Card*>(element);
        if (!borne && card && dynamic_cast<Card*>(card->getContainingElement()))
            borne = card;
    });
    if (!borne)
        return;
    auto* bearer = static_cast<Card*>(borne->getContainingElement());
    for (const auto& [replacement, replaced] : {std::pair{borne, bearer}, std::pair{bearer, borne}}) {
        GameCommand_ReplaceCard replace(&game);
        replace.setPlayerID(1);
        replace.setupCard(replacement);
        replace.setTargetCardID(replaced->getElementID());
        replace.execute();
    }
}

// A restored match saves again and plays on: its cards are collected, the
// duration runs out, the hints are refreshed and a replacement along a
// bearer chain arrives.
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
    replaceAlongAChain(game);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes = tampered(savedTokens((data[0] & 1) != 0), data + 1, size - 1);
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
