/*
 * Carries a pressed button and the id of the choice it ended, and replays that press on a seat
 * that still shows the same choice. The two ids are written after the base command data and read
 * back in that order, the second one depending on the stream's version. On execution the current
 * state's type and the game's target id together decide whether the press happens.
 */
#include "common/networking/game_command/gamecommand_finishcustomchoice.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "common/state/customchoicedialogstate.h"

bool GameCommand_FinishCustomChoice::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream) ||
        !stream.readInt(mButtonID))
        return false;
    // Cleared first so that an older stream gives a defined id: version 2 holds only the button
    // and leaves 0 here, version 3 overwrites it with the next integer.
    mStateID = 0;
    if (version > 2 && !stream.readInt(mStateID))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_FinishCustomChoice::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_FinishCustomChoice\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "mButtonID: ");
    stream.writeInt(mButtonID);
    annotateStream(stream, "mStateID: ");
    stream.writeInt(mStateID);
    annotateStream(stream, "Ending GameCommand_FinishCustomChoice\n");
    return endWriting(stream);
}

bool GameCommand_FinishCustomChoice::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    // The cast gives null both for no current state and for a state of another type, and the test
    // below then skips the press.
    const auto* state = dynamic_cast<CustomChoiceDialogState*>(currentState(game));
    // The type alone is not enough, since a later custom choice has the same type. If the command
    // carries 12 and the game's target id is already 13, nothing is pressed and the result is
    // still true.
    if (state && game->getTargetID() == mStateID)
        game->buttonPressed(getPlayerID(), mButtonID, false);
    return true;
}

NetworkCommand* GameCommand_FinishCustomChoice::clone() const
{
    return cloneOnGame<GameCommand_FinishCustomChoice>();
}

void GameCommand_FinishCustomChoice::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_FinishCustomChoice*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mButtonID = mButtonID;
    clone->mStateID = mStateID;
}

void GameCommand_FinishCustomChoice::describe(std::string& text) const
{
    text += "Finish Multiaction Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "mButtonID: %d", mButtonID);
}
