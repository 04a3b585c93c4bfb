/*
 * Handles the yes to a trade request. The message adds the issuer and the lobby to the base
 * fields; execute posts both to the client together with the session and the accepting account,
 * then has the base class post a status line for the two accounts. Reader and writer keep the same
 * field order, issuer before lobby.
 */
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kAcceptTradeRequestAction = 34;
} // namespace

bool TradeCommand_AcceptTradeRequest::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Both ints are read straight into the members, so a failure at the lobby id returns false
    // with the issuer already overwritten.
    return readLayers(stream, version) && stream.readInt(mIssuedFromAccountID) && stream.readInt(mTradeLobbyID)
        && endReading(stream);
}

BinaryStream& TradeCommand_AcceptTradeRequest::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_AcceptTradeRequest\n");
    annotateStream(stream, "Issued From AccountID: ");
    stream.writeInt(mIssuedFromAccountID);
    annotateStream(stream, "Trade Lobby Id: ");
    stream.writeInt(mTradeLobbyID);
    annotateStream(stream, "Ending TradeCommand_AcceptTradeRequest\n");
    return endWriting(stream);
}

bool TradeCommand_AcceptTradeRequest::execute()
{
    // The issuer goes before the accepting account, as in the status call below; both are plain
    // int32_t, so the compiler would not notice a swap.
    ClientApplication::instance()->postAction(kAcceptTradeRequestAction, getTradeSessionID(), mIssuedFromAccountID,
                                              getAccountID(), mTradeLobbyID);
    postAcceptanceStatusLine(mIssuedFromAccountID, getAccountID());
    return true;
}

void TradeCommand_AcceptTradeRequest::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_AcceptTradeRequest*>(&target);
    hv_assert(command);
    command->mIssuedFromAccountID = mIssuedFromAccountID;
    command->mTradeLobbyID = mTradeLobbyID;
}

void TradeCommand_AcceptTradeRequest::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Accept Trade Request Trade Command";
    appendFormatted(text, "Issued From: %d\n", mIssuedFromAccountID);
    appendFormatted(text, "TradeLobby: %d\n", mTradeLobbyID);
}
