// Feeds arbitrary bytes to the archive readers of the rule elements of a
// match: cards, attribute modifiers, the two filters, command objects,
// players, turns and state machines, each read into a game that holds a
// player and a card for stored ids to name, to the restore of a whole match
// into a fresh game, and to every registered class
// (game and synchronisation commands among them) through the factory. A reader may fail or throw an Exception record; it must never crash
// or read outside the buffer.

#include "common/all/binarystream.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/game/validactionfilter.h"
#include "common/game/validattrmodfilter.h"
#include "common/state/statemachine.h"
#include "enginefactories.h"
#include "unloggedruns.h"


#include <cstddef>
#include <cstdint>

namespace {

Game* initialise()
{
    discardErrorLogs();
    registerEngineFactories();
    auto* game = new Game;
    game->addPlayer(new Player);
    auto* card = new Card;
    card->addCardToGameForPlayer(game, 1);
    return game;
}

// The element is read as the game's restore reads it: with its game set.
template <class Element>
void guarded(Game* game, const uint8_t* data, size_t size)
{
    BinaryStream stream;
    stream.setData(data, static_cast<int32_t>(size));
    Element element;
    element.setGame(game);
    try {
        element.reconstructComponentFromData(stream);
    } catch (Exception* thrown) {
        delete thrown;
    }
}

// A whole match is restored into a fresh game, which handles the errors of
// its restore itself.
void guardedRestore(const uint8_t* data, size_t size)
{
    BinaryStream stream;
    stream.setData(data, static_cast<int32_t>(size));
    try {
        Game game;
        game.reconstructComponentFromData(stream);
    } catch (Exception* thrown) {
        delete thrown;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Game* const game = initialise();
    guarded<Card>(game, data, size);
    guarded<AttributeModifier>(game, data, size);
    guarded<ValidActionFilter>(game, data, size);
    guarded<ValidAttrModFilter>(game, data, size);
    guarded<CommandObject>(game, data, size);
    guarded<Player>(game, data, size);
    guarded<GameTurn>(game, data, size);
    guarded<StateMachine>(game, data, size);
    guardedRestore(data, size);
    BinaryStream stream;
    stream.setData(data, static_cast<int32_t>(size));
    try {
        std::unique_ptr<PersistentComponent> object;
        readOwnedPointer(stream, object);
    } catch (Exception* thrown) {
        delete thrown;
    }
    return 0;
}
