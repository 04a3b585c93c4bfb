/*
 * Closes a target choice on a seat by pressing a fixed button for the command's player, provided
 * the seat is still at the choice whose id the command carries. The id makes the round trip
 * through the stream after the base command data. On execution it is compared with the id held by
 * the current state object, not with one asked of the game.
 */
#include "common/networking/game_command/gamecommand_finishmultiaction.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "common/state/gettargetstate.h"

namespace {

// The button number passed to the game in execute; it is fixed here and not carried in the stream.
constexpr int32_t kFinishMultiactionButton = 1;

} // namespace

bool GameCommand_FinishMultiaction::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mGetTargetStateID) && endReading(stream);
}

BinaryStream& GameCommand_FinishMultiaction::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_FinishMultiaction\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "mGetTargetStateID: ");
    stream.writeInt(mGetTargetStateID);
    annotateStream(stream, "Ending GameCommand_FinishMultiaction\n");
    return endWriting(stream);
}

bool GameCommand_FinishMultiaction::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    // Null when there is no current state or it is not a target choice. That counts as a command
    // that came too late, so the method returns true without logging or pressing.
    auto* choice = dynamic_cast<GetTargetState*>(currentState(game));
    if (!choice)
        return true;
    // Logged before the comparison, so a mismatch that leads to no press still shows both ids in
    // the log.
    game->log("GameCommand_FinishMultiaction: mGetTargetState: %d, gtsGetTargetState: %d", mGetTargetStateID,
              choice->getGetTargetID());
    // With a carried id of 7, a choice with id 7 gets the press, while one with id 8 stays open
    // for the player.
    if (mGetTargetStateID == choice->getGetTargetID())
        game->buttonPressed(getPlayerID(), kFinishMultiactionButton, false);
    return true;
}

NetworkCommand* GameCommand_FinishMultiaction::clone() const
{
    return cloneOnGame<GameCommand_FinishMultiaction>();
}

void GameCommand_FinishMultiaction::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_FinishMultiaction*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mGetTargetStateID = mGetTargetStateID;
}

void GameCommand_FinishMultiaction::describe(std::string& text) const
{
    text += "Finish Multiaction Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "mGetTargetStateID: %d", mGetTargetStateID);
}
