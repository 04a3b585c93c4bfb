/*
 * Sets the state of a single match. Executing posts the display action, then updates the match and
 * signals the change, if the model holds the match; an unknown match is still a success. Unlike
 * the bulk command, it hands the match the full state as well as the started flag.
 */
#include "common/networking/match_command/matchcommand_setmatchstate.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/match.h"

namespace {

constexpr int32_t kMatchStateAction = 125;

} // namespace

bool MatchCommand_SetMatchState::reconstructComponentFromData(BinaryStream& stream)
{
    return readLayers(stream) && stream.readInt(mMatchState) && endReading(stream);
}

BinaryStream& MatchCommand_SetMatchState::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SetMatchState\n");
    annotateStream(stream, "Match State: ");
    stream.writeInt(mMatchState);
    annotateStream(stream, "Ending MatchCommand_SetMatchState\n");
    return endWriting(stream);
}

bool MatchCommand_SetMatchState::execute()
{
    postAction(kMatchStateAction, {getMatchID(), mMatchState});
    if (Match* match = getMatch()) {
        // Only the launched state counts as started; any other value passes false.
        match->setStarted(mMatchState == Match::kLaunchedState);
        match->setMatchState(mMatchState);
        // Signalled last, so that code reacting to it finds the flag and the state already
        // updated.
        match->emitReceiveSetMatchState(mMatchState);
    }
    return true;
}

NetworkCommand* MatchCommand_SetMatchState::clone() const
{
    auto* copy = new MatchCommand_SetMatchState;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SetMatchState::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SetMatchState*>(&target);
    hv_assert(command);
    command->mMatchState = mMatchState;
}

void MatchCommand_SetMatchState::describe(std::string& text) const
{
    text += "Set Match State Match Command\n";
    MatchCommand::describe(text);
    text += "Match State: " + std::to_string(mMatchState) + "\n";
}
