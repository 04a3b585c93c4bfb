/*
 * Delivers the council votes of the players to the voting state. The vote map's stream format
 * belongs to VXVotingPhaseState, whose static functions both read and write it here, so the two
 * directions stay matched. On execution the whole map is handed to that state, if it is the
 * current one.
 */
#include "rules/networking/game_command/vxgamecommand_sendvotes.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "rules/state/vxvotingphasestate.h"

bool VXGameCommand_SendVotes::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && VXVotingPhaseState::readVoteMap(stream, mVotes) && endReading(stream);
}

BinaryStream& VXGameCommand_SendVotes::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    VXVotingPhaseState::writeVoteMap(stream, mVotes);
    return endWriting(stream);
}

bool VXGameCommand_SendVotes::execute()
{
    // A refused command returns false and leaves the state's votes alone.
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    // The cast gives null when another state is current or there is none; the votes are then
    // dropped and the result is still true.
    if (auto* vote = dynamic_cast<VXVotingPhaseState*>(currentState(game)))
        vote->setVoteMap(mVotes);
    return true;
}

NetworkCommand* VXGameCommand_SendVotes::clone() const
{
    return cloneOnGame<VXGameCommand_SendVotes>();
}

void VXGameCommand_SendVotes::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_SendVotes*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->setVotes(mVotes);
}

void VXGameCommand_SendVotes::describe(std::string& text) const
{
    text += "VX Game Command SendVotes\n";
    GameCommand::describe(text);
}
