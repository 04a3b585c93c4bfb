/*
 * Ends a seat's target choice by calling the state directly instead of simulating a button press.
 * The carried id is read and written after the base command data and is matched on execution
 * against the game's current target id. A command that no longer matches changes nothing in the
 * choice and still reports success.
 */
#include "common/networking/game_command/gamecommand_forceendgettarget.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "common/state/gettargetstate.h"

bool GameCommand_ForceEndGetTarget::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mStateID) && endReading(stream);
}

BinaryStream& GameCommand_ForceEndGetTarget::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ForceEndGetTarget\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "mStateID: ");
    stream.writeInt(mStateID);
    annotateStream(stream, "Ending GameCommand_ForceEndGetTarget\n");
    return endWriting(stream);
}

bool GameCommand_ForceEndGetTarget::execute()
{
    // Checked first: a refused command returns false without running the base class or touching
    // the state.
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    auto* state = dynamic_cast<GetTargetState*>(currentState(game));
    // The null test must come first, as the state is used right after. Both conditions are needed:
    // a carried id of 5 leaves a target choice alone once the game's target id is 6.
    if (state && game->getTargetID() == mStateID)
        state->forceEndGetTargetState();
    return true;
}

NetworkCommand* GameCommand_ForceEndGetTarget::clone() const
{
    return cloneOnGame<GameCommand_ForceEndGetTarget>();
}

void GameCommand_ForceEndGetTarget::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_ForceEndGetTarget*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The id is this class's only own field; without this line a clone would keep the default 0
    // and miss its choice.
    clone->mStateID = mStateID;
}

void GameCommand_ForceEndGetTarget::describe(std::string& text) const
{
    text += "Force End GetTarget Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "mStateID: %d", mStateID);
}
