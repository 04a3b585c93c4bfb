/*
 * Carries one player's bid for a match as a single integer after the match layers. Executing hands
 * the account id and the bid to the match, without posting a display action.
 */
#include "common/networking/match_command/matchcommand_setbid.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/match.h"

bool MatchCommand_SetBid::reconstructComponentFromData(BinaryStream& stream)
{
    // The chain stops at the first failure: when the match layers cannot be read, mBid keeps its
    // earlier value.
    return readLayers(stream) && stream.readInt(mBid) && endReading(stream);
}

BinaryStream& MatchCommand_SetBid::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SetBid\n");
    annotateStream(stream, "Bid: ");
    stream.writeInt(mBid);
    annotateStream(stream, "Ending MatchCommand_SetBid\n");
    return endWriting(stream);
}

bool MatchCommand_SetBid::execute()
{
    // A bid for a match the model does not hold is dropped, and the command still reports success.
    if (Match* match = getMatch())
        match->emitReceiveBid(getAccountID(), mBid);
    return true;
}

NetworkCommand* MatchCommand_SetBid::clone() const
{
    auto* copy = new MatchCommand_SetBid;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SetBid::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SetBid*>(&target);
    hv_assert(command);
    command->mBid = mBid;
}

void MatchCommand_SetBid::describe(std::string& text) const
{
    text += "Set Bid Match Command\n";
    MatchCommand::describe(text);
    text += "Bid: " + std::to_string(mBid) + "\n";
}
