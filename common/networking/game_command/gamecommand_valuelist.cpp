/*
 * Brings the strings a player picked to the pick-list state of the receiving game. The list
 * follows the base command's fields on the stream. To execute, the command goes from the game to
 * its turn, the turn's state machine and that machine's current state, then hands over the player
 * id and the list. A refused list makes execute go through the game's check of remote input, while
 * a game with no pick list waiting counts the command as done.
 */
#include "common/networking/game_command/gamecommand_valuelist.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/pickliststate.h"
#include "common/state/statemachine.h"

bool GameCommand_ValueList::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The version is needed to read the header, but no branch depends on it: the list is read the
    // same way whatever the number.
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream))
        return false;
    // Emptied first, so that a command object read a second time starts from nothing and does not
    // depend on the reader to drop the old values.
    mValues.clear();
    if (!ContainerReader<std::vector<std::string>>(stream).read(mValues))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_ValueList::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ValueList\n");
    GameCommand::convertComponentToData(stream);
    ContainerWriter<std::vector<std::string>>(stream).write(mValues);
    annotateStream(stream, "Ending GameCommand_ValueList\n");
    return endWriting(stream);
}

bool GameCommand_ValueList::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    const GameTurn* turn = game->getCurrentTurn();
    const StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    // Each missing link turns into null, and the cast gives null for a state of another kind. The
    // one test below therefore covers no turn, no machine, no state and a state that is not a pick
    // list.
    auto* pickList = machine ? dynamic_cast<PickListState*>(machine->getCurrentState()) : nullptr;
    if (!pickList)
        return true;
    const int32_t playerID = getPlayerID();
    // A pick the list refuses is the sender's error, taken like every other
    // refused input from another seat (the match ends out of step); reported
    // as done, the two games would go on with different picks.
    return game->runGuarded(false, [&](bool& accepted) {
        // The answer is stored through the reference before the check runs. The captures refer to
        // locals of execute, so the lambda has to run before execute returns.
        accepted = pickList->receiveList(playerID, mValues);
        game->checkRemoteInput(accepted, true, __LINE__, "receiveList returned false! playerid: %d, values: %d",
                               playerID, static_cast<int32_t>(mValues.size()));
    });
}

NetworkCommand* GameCommand_ValueList::clone() const
{
    return cloneOnGame<GameCommand_ValueList>();
}

void GameCommand_ValueList::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_ValueList*>(&target);
    // The cast yields null for a target of another class, and the assertion stands before the
    // first use of the pointer.
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mValues = mValues;
}

void GameCommand_ValueList::describe(std::string& text) const
{
    // The text names the command and the base fields but leaves out the picked values.
    text += "ValueList Command\n";
    GameCommand::describe(text);
}
