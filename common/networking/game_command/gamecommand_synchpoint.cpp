/*
 * Records where a game stands when a player reaches a synchronisation point, carries that over a
 * stream and reports it to the receiving game. The constructor takes the snapshot; the convert and
 * reconstruct methods must agree on the field order: base command, phase id, state id, counters.
 * When executed, the command passes on the player and, outside server mode, the counters. The
 * phase and state ids travel with it for its getters and text, and execute does not read them.
 */
#include "common/networking/game_command/gamecommand_synchpoint.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

// The counters are copied before the turn is looked at, so a game without a current turn still
// gives a command with counters, its phase and state left at 0. The game must not be null.
GameCommand_SynchPoint::GameCommand_SynchPoint(Game* game) :
    GameCommand(game), mTopPlayElementIDMap(game->getElementCounters())
{
    const GameTurn* turn = game->getCurrentTurn();
    if (!turn)
        return;
    mPhaseID = turn->getCurrentBroadPhaseID();
    const StateMachine* stateMachine = turn->findCurrentStateMachine();
    const StateMachineState* state = stateMachine ? stateMachine->getCurrentState() : nullptr;
    if (state)
        mStateID = state->getClassID();
}

bool GameCommand_SynchPoint::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The header comes first because it yields the version tested below. The chain stops at the
    // first failed read, and fields read before that keep their new values.
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream)
        || !stream.readInt(mPhaseID) || !stream.readInt(mStateID))
        return false;
    // Cleared ahead of the version test, so that a version 2 stream, which has no counters, leaves
    // an empty map and not the entries of an earlier read.
    mTopPlayElementIDMap.clear();
    if (version >= 3 && !readElement(stream, mTopPlayElementIDMap))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_SynchPoint::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_SynchPoint\n");
    GameCommand::convertComponentToData(stream);
    stream.writeInt(mPhaseID);
    stream.writeInt(mStateID);
    // Written unconditionally because getVersion reports 3. A further field would go after this
    // one, with a higher version and a matching test in the reader.
    writeElement(stream, mTopPlayElementIDMap);
    annotateStream(stream, "Ending GameCommand_SynchPoint\n");
    return endWriting(stream);
}

bool GameCommand_SynchPoint::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    // The answer is kept before the counters are compared: the point is reported first, and the
    // comparison has no influence on the value returned.
    const bool reached = game->synchPointReached(getPlayerID());
    if (!game->isServerMode())
        game->compareTopPlayElementIDMap(mTopPlayElementIDMap);
    return reached;
}

NetworkCommand* GameCommand_SynchPoint::clone() const
{
    return cloneOnGame<GameCommand_SynchPoint>();
}

void GameCommand_SynchPoint::copyFrom(NetworkCommand& target) const
{
    // Copying runs from this object into the target, so the target must already be a synch point
    // command.
    auto* clone = dynamic_cast<GameCommand_SynchPoint*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mPhaseID = mPhaseID;
    clone->mStateID = mStateID;
    clone->mTopPlayElementIDMap = mTopPlayElementIDMap;
}

void GameCommand_SynchPoint::describe(std::string& text) const
{
    text += "Synch Point Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "phaseID: %d\n", mPhaseID);
    appendFormatted(text, "stateID: %d\n", mStateID);
}
