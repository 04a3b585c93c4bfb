/*
 * Takes a card id from the top of the return-value stack and, in server mode, introduces that
 * card, sends the synchronisation point and pops at once. Outside server mode enterState stops
 * early, and the state stays on the machine until synchPointReached pops it. The environment
 * created on entry is popped in leaveState.
 */
#include "common/state/introducecardstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"

#include <memory>

IntroduceCardState::IntroduceCardState()
{
    setStateName("IntroduceCardState");
}

IntroduceCardState::IntroduceCardState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("IntroduceCardState");
}

// A card id that names no card is introduced to nobody; the seats are
// still brought to the synchronisation point.
bool IntroduceCardState::enterState()
{
    Game* game = getGame();
    game->log("IntroduceCardState::enterState");
    createEnvironment();
    // The popped map is owned here and freed by the reset below. Both seats' paths need the pop,
    // so it comes before the server-mode test; otherwise the map would stay on the stack of a
    // waiting seat.
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    const int32_t cardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    returnValueMap.reset();
    if (!game->isServerMode())
        return true;
    if (auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID)))
        game->introduceCard(0, card);
    // Sent after the introduction, because the synchronisation point is what releases the waiting
    // seats.
    game->sendCommandToAllPlayers(new GameCommand_SynchPoint(game));
    mMachine->popState();
    return true;
}

bool IntroduceCardState::synchPointReached(int32_t playerID)
{
    getGame()->log("IntroduceCardState::synchPointReached");
    mMachine->popState();
    return true;
}

bool IntroduceCardState::restoreState()
{
    getGame()->log("IntroduceCardState::restoreState");
    return true;
}

bool IntroduceCardState::leaveState()
{
    getGame()->log("IntroduceCardState::leaveState");
    mMachine->popEnvironment();
    return true;
}

// Archive: the base part alone.

BinaryStream& IntroduceCardState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    return endWriting(stream);
}

bool IntroduceCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && CancellableStateMachineState::reconstructComponentFromData(stream)
        && endReading(stream);
}
