/*
 * Processes a trade request that is called off by either side. The message names the issuer and,
 * from version 2 on, the account that cancels. execute posts the action first and then, if both
 * accounts are found, words a status line from the viewpoint of the local account.
 */
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"

#include "common/account/account.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

#include <QString>

namespace {
constexpr int32_t kCancelTradeRequestAction = 35;
} // namespace

bool TradeCommand_CancelTradeRequest::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mIssuedFromAccountID))
        return false;
    // A version 1 message has no origin, so mOriginAccountID keeps its earlier value, which is 0
    // in a new object.
    if (version >= 2 && !stream.readInt(mOriginAccountID))
        return false;
    return endReading(stream);
}

BinaryStream& TradeCommand_CancelTradeRequest::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_CancelTradeRequest\n");
    annotateStream(stream, "Issued From AccountID: ");
    stream.writeInt(mIssuedFromAccountID);
    annotateStream(stream, "OriginAccountID: ");
    stream.writeInt(mOriginAccountID);
    annotateStream(stream, "Ending TradeCommand_CancelTradeRequest\n");
    return endWriting(stream);
}

bool TradeCommand_CancelTradeRequest::execute()
{
    ClientApplication::instance()->postAction(kCancelTradeRequestAction, getTradeSessionID(), mIssuedFromAccountID,
                                              true);
    const Account* issuer = findAccount(mIssuedFromAccountID);
    const Account* addressed = findAccount(getAccountID());
    // The action is already posted at this point; an account that is not found costs only the
    // status line, and the command still returns true.
    if (!issuer || !addressed)
        return true;
    // Example: 7 asked 9, and 9 cancels. For 7, iIssued is true and iCancelled false, which gives
    // "%1 cancels your trade request." with the name of 9. For 9 it is the reverse, which gives
    // "You cancel %1's offer to trade." with the name of 7.
    const bool iIssued = me() == mIssuedFromAccountID;
    const bool iCancelled = me() == mOriginAccountID;
    if (iIssued) {
        postStatusLine(translated(iCancelled ? "You cancel your trade request to %1." : "%1 cancels your trade request.")
                           .arg(nameOf(*addressed)));
    } else {
        postStatusLine(translated(iCancelled ? "You cancel %1's offer to trade." : "%1 cancels the trade request.")
                           .arg(nameOf(*issuer)));
    }
    return true;
}

void TradeCommand_CancelTradeRequest::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_CancelTradeRequest*>(&target);
    hv_assert(command);
    command->mIssuedFromAccountID = mIssuedFromAccountID;
    command->mOriginAccountID = mOriginAccountID;
}

void TradeCommand_CancelTradeRequest::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Cancel Trade Request Trade Command";
    appendFormatted(text, "Issued From: %d\n", mIssuedFromAccountID);
    appendFormatted(text, "OriginAccount: %d\n", mOriginAccountID);
}
