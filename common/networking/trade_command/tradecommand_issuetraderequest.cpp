/*
 * Handles the opening step of a trade, in which one account asks another. The message adds the
 * addressed account and, from version 2 on, a group id to the base fields. execute posts the
 * action and then words a status line that depends on whether the local account is the issuer.
 */
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"

#include "common/account/account.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

#include <QString>

namespace {
constexpr int32_t kIssueTradeRequestAction = 33;
} // namespace

bool TradeCommand_IssueTradeRequest::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mIssueToAccountID))
        return false;
    // A version 1 message ends after the addressed account, so mGroupID keeps its earlier value, 0
    // in a new object.
    if (version >= 2 && !stream.readInt(mGroupID))
        return false;
    return endReading(stream);
}

BinaryStream& TradeCommand_IssueTradeRequest::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_IssueTradeRequest\n");
    annotateStream(stream, "Issue To AccountID: ");
    stream.writeInt(mIssueToAccountID);
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending TradeCommand_IssueTradeRequest\n");
    return endWriting(stream);
}

bool TradeCommand_IssueTradeRequest::execute()
{
    // The group id is not part of the action; it is only read, written, copied and described.
    ClientApplication::instance()->postAction(kIssueTradeRequestAction, getTradeSessionID(), getAccountID(),
                                              mIssueToAccountID);
    const Account* issuer = findAccount(getAccountID());
    const Account* addressed = findAccount(mIssueToAccountID);
    if (issuer && addressed) {
        // Example: 7 asks 9. For 7, me() equals the base account and the line names 9, the one
        // asked; for 9 the second text is used and names 7.
        postStatusLine(me() == getAccountID() ? translated("You issue a trade request to %1.").arg(nameOf(*addressed))
                                              : translated("%1 asks you to trade.").arg(nameOf(*issuer)));
    }
    return true;
}

void TradeCommand_IssueTradeRequest::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_IssueTradeRequest*>(&target);
    hv_assert(command);
    command->mIssueToAccountID = mIssueToAccountID;
    command->mGroupID = mGroupID;
}

void TradeCommand_IssueTradeRequest::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Issue Trade Request Trade Command";
    appendFormatted(text, "Issuing to: %d\n", mIssueToAccountID);
    appendFormatted(text, "GroupID: %d\n", mGroupID);
}
