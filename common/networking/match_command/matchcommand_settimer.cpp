/*
 * Carries a duration from the stream to the client application's match timer. Executing posts a
 * display action with the duration and then sets the timer itself; no Match object is looked up.
 */
#include "common/networking/match_command/matchcommand_settimer.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/match.h"

namespace {

constexpr int32_t kTimerAction = 73;

} // namespace

bool MatchCommand_SetTimer::reconstructComponentFromData(BinaryStream& stream)
{
    // The chain stops at the first failed read, and its order must stay that of
    // convertComponentToData.
    return readLayers(stream) && stream.readInt(mDuration) && endReading(stream);
}

BinaryStream& MatchCommand_SetTimer::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SetTimer\n");
    annotateStream(stream, "Duration: ");
    stream.writeInt(mDuration);
    annotateStream(stream, "Ending MatchCommand_SetTimer\n");
    return endWriting(stream);
}

bool MatchCommand_SetTimer::execute()
{
    // The match id comes before the account id here, the reverse of MatchCommand_SetReady, so
    // whoever handles the action must read the arguments in this order.
    postAction(kTimerAction, {getMatchID(), getAccountID(), mDuration});
    ClientApplication::instance()->setMatchTimer(mDuration);
    return true;
}

NetworkCommand* MatchCommand_SetTimer::clone() const
{
    auto* copy = new MatchCommand_SetTimer;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SetTimer::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SetTimer*>(&target);
    hv_assert(command);
    command->mDuration = mDuration;
}

void MatchCommand_SetTimer::describe(std::string& text) const
{
    text += "Set Timer Match Command\n";
    MatchCommand::describe(text);
}
