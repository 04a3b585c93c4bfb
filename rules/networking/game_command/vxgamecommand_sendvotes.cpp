#include "rules/networking/game_command/vxgamecommand_sendvotes.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "rules/state/vxvotingphasestate.h"

bool VXGameCommand_SendVotes::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    std::vector<int32_t> playerIDs;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream)
        || !readElement(stream, playerIDs))
        return false;
    mVotes.clear();
    for (const int32_t playerID : playerIDs) {
        if (!readElement(stream, mVotes[playerID]))
            return false;
    }
    return endReading(stream);
}

BinaryStream& VXGameCommand_SendVotes::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    std::vector<int32_t> playerIDs;
    for (const auto& [playerID, categories] : mVotes)
        playerIDs.push_back(playerID);
    writeElement(stream, playerIDs);
    for (const auto& [playerID, categories] : mVotes)
        writeElement(stream, categories);
    return endWriting(stream);
}

bool VXGameCommand_SendVotes::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    GameTurn* turn = game->getCurrentTurn();
    StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    if (auto* vote = dynamic_cast<VXVotingPhaseState*>(machine ? machine->getCurrentState() : nullptr))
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
