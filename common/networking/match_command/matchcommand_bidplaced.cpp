/*
 * Announces a placed bid to the client and to the match model. The command has no fields of its
 * own, so its layer in the stream is just a header before the match layers, and copyFrom passes
 * straight to MatchCommand. Executing posts the display action first, then notifies the match.
 */
#include "common/networking/match_command/matchcommand_bidplaced.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/match.h"

namespace {

constexpr int32_t kBidPlacedAction = 94;

} // namespace

bool MatchCommand_BidPlaced::reconstructComponentFromData(BinaryStream& stream)
{
    return readLayers(stream) && endReading(stream);
}

BinaryStream& MatchCommand_BidPlaced::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_BidPlaced\n");
    annotateStream(stream, "Ending MatchCommand_BidPlaced\n");
    return endWriting(stream);
}

bool MatchCommand_BidPlaced::execute()
{
    postAction(kBidPlacedAction, {getMatchID(), getAccountID()});
    // The model may not hold the match; the action has been posted by then and the command still
    // succeeds.
    if (Match* match = getMatch())
        match->emitBidPlaced(getAccountID());
    return true;
}

NetworkCommand* MatchCommand_BidPlaced::clone() const
{
    auto* copy = new MatchCommand_BidPlaced;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_BidPlaced::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
}

void MatchCommand_BidPlaced::describe(std::string& text) const
{
    text += "Bid Placed Match Command\n";
    MatchCommand::describe(text);
}
