/*
 * Tells the client that an accepted trade request now leads to synchronising the collections. The
 * one field of its own is the account that issued the request; the accepting account comes from
 * the base class. Execution posts the action, then the acceptance line, then the request to wait.
 */
#include "common/networking/trade_command/tradecommand_starttradesync.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kStartTradeSyncAction = 35;
} // namespace

bool TradeCommand_StartTradeSync::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first failed read, so a short message never reaches endReading. The
    // version is read but not consulted, as there is one layout.
    return readLayers(stream, version) && stream.readInt(mIssuedFromAccountID) && endReading(stream);
}

BinaryStream& TradeCommand_StartTradeSync::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_StartTradeSync\n");
    annotateStream(stream, "Issued From AccountID: ");
    stream.writeInt(mIssuedFromAccountID);
    annotateStream(stream, "Ending TradeCommand_StartTradeSync\n");
    return endWriting(stream);
}

bool TradeCommand_StartTradeSync::execute()
{
    ClientApplication::instance()->postAction(kStartTradeSyncAction, getTradeSessionID(), mIssuedFromAccountID, false);
    // Issuer first, accepting account second.
    postAcceptanceStatusLine(mIssuedFromAccountID, getAccountID());
    postStatusLine(translated("Please wait while collections are synchronized."));
    return true;
}

void TradeCommand_StartTradeSync::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_StartTradeSync*>(&target);
    hv_assert(command);
    command->mIssuedFromAccountID = mIssuedFromAccountID;
}

void TradeCommand_StartTradeSync::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Start Trade Sync Trade Command";
    appendFormatted(text, "Issued From: %d\n", mIssuedFromAccountID);
}
