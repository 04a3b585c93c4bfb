/*
 * Moves an entity ID from one voting category's list to another's within the acting player's part
 * of the vote map. doCommand reaches that map through the current turn's state machine, which must
 * be in a voting state, and changes it in place. The entity and both categories are archived, in
 * the same order for writing and reading.
 */
#include "rules/command/vxcommandobject_voterdrag.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "rules/state/vxvotingphasestate.h"

#include <algorithm>

VXCommandObject_VoterDrag::VXCommandObject_VoterDrag()
{
    mCommandTypeName = "VXCommandObject_VoterDrag";
}

VXCommandObject_VoterDrag::VXCommandObject_VoterDrag(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_VoterDrag";
}

BinaryStream& VXCommandObject_VoterDrag::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mEntityID);
    stream.writeInt(mFromCategory);
    stream.writeInt(mToCategory);
    return endWriting(stream);
}

bool VXCommandObject_VoterDrag::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mEntityID));
    hv_require_read(stream.readInt(mFromCategory));
    hv_require_read(stream.readInt(mToCategory));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_VoterDrag::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_VoterDrag::doCommand %d, %d, %d", mEntityID, mFromCategory, mToCategory);
    const GameTurn* turn = getGame()->getCurrentTurn();
    StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    // A missing turn, a missing machine and a state of another class all end as null here, so one
    // check covers the three.
    auto* voting = machine ? dynamic_cast<VXVotingPhaseState*>(machine->getCurrentState()) : nullptr;
    if (!voting) {
        mEnvironment.trace("Couldn't get VotingState!");
        return false;
    }
    VXVotingPhaseState::VoteMap& votes = voting->getVoteMap();
    const auto player = votes.find(getPlayerID());
    if (player == votes.end()) {
        mEnvironment.trace("Couldn't get Player %d from voteMap!", getPlayerID());
        return false;
    }
    const auto from = player->second.find(mFromCategory);
    if (from == player->second.end()) {
        mEnvironment.trace("Couldn't get start Category %d from voteMap!", mFromCategory);
        return false;
    }
    std::vector<int32_t>& leaving = from->second;
    if (mEntityID >= -1 && !leaving.empty())
        mEntityID = leaving.front();
    mEnvironment.trace("EntityID: %d", mEntityID);
    // An ID of -1 is replaced by the first entry of the source list, so -1 at this point means
    // that the list was empty.
    if (mEntityID == -1) {
        mEnvironment.trace("Couldn't get entity!");
        return false;
    }
    // The search result is tested first because erasing end() is undefined. Only the first match
    // is removed.
    if (const auto found = std::find(leaving.begin(), leaving.end(), mEntityID); found != leaving.end())
        leaving.erase(found);
    // A missing end category is traced but does not fail: the operator[] below creates its list.
    // With the same category on both sides, moving 7 within {7, 9} gives {9, 7}.
    if (!player->second.contains(mToCategory))
        mEnvironment.trace("Couldn't get end Category %d from voteMap!", mToCategory);
    player->second[mToCategory].push_back(mEntityID);
    return true;
}
