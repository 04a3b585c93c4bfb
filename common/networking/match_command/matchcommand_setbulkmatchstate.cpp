/*
 * Applies the states of several matches in one command, using two parallel lists of group ids and
 * states. For each pair it posts a display action and then updates the started flag of the match,
 * if the model holds it. The command's own match id plays no part in this.
 */
#include "common/networking/match_command/matchcommand_setbulkmatchstate.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"

namespace {

// The same number as the action for a single match state, with the same arguments: match id, then
// state.
constexpr int32_t kBulkMatchStateAction = 125;

} // namespace

bool MatchCommand_SetBulkMatchState::reconstructComponentFromData(BinaryStream& stream)
{
    mGroupIDs.clear();
    mMatchStates.clear();
    return readLayers(stream) && ContainerReader<std::vector<int32_t>>(stream).read(mGroupIDs)
           && ContainerReader<std::vector<int32_t>>(stream).read(mMatchStates) && endReading(stream);
}

BinaryStream& MatchCommand_SetBulkMatchState::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SetBulkMatchState\n");
    annotateStream(stream, "GroupID List:\n");
    ContainerWriter<std::vector<int32_t>>(stream).write(mGroupIDs);
    annotateStream(stream, "Match State List:\n");
    ContainerWriter<std::vector<int32_t>>(stream).write(mMatchStates);
    annotateStream(stream, "Ending MatchCommand_SetBulkMatchState\n");
    return endWriting(stream);
}

bool MatchCommand_SetBulkMatchState::execute()
{
    // Stops at the end of the shorter list, since the two are read separately: with group ids 7,
    // 8, 9 and two states, 7 and 8 are handled and 9 is skipped.
    for (size_t i = 0; i < mGroupIDs.size() && i < mMatchStates.size(); ++i) {
        postAction(kBulkMatchStateAction, {mGroupIDs[i], mMatchStates[i]});
        // Any state other than the launched one passes false, so a match can go back to not
        // started.
        if (Match* match = LobbyService::instance()->getMatch(mGroupIDs[i]))
            match->setStarted(mMatchStates[i] == Match::kLaunchedState);
    }
    return true;
}

void MatchCommand_SetBulkMatchState::addMatchState(int32_t groupID, int32_t matchState)
{
    mGroupIDs.push_back(groupID);
    mMatchStates.push_back(matchState);
}

NetworkCommand* MatchCommand_SetBulkMatchState::clone() const
{
    auto* copy = new MatchCommand_SetBulkMatchState;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SetBulkMatchState::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SetBulkMatchState*>(&target);
    hv_assert(command);
    command->mGroupIDs = mGroupIDs;
    command->mMatchStates = mMatchStates;
}

void MatchCommand_SetBulkMatchState::describe(std::string& text) const
{
    text += "Set Bulk Match State Match Command\n";
    MatchCommand::describe(text);
}
