/*
 * Carries one side's yes or no to the final confirmation. Reading fills mTradeButton, and execute
 * posts it with the session and the answering account. The message has the same layout as the
 * plain accept toggle, but a separate action number lets the client tell the two steps apart.
 */
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kFinalAcceptTradeAction = 41;
} // namespace

bool TradeCommand_FinalAcceptTrade::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The flag is read straight into the member, so it may already be changed when endReading
    // fails and false is returned.
    return readLayers(stream, version) && stream.readFlag(mTradeButton) && endReading(stream);
}

BinaryStream& TradeCommand_FinalAcceptTrade::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_FinalAcceptTrade\n");
    annotateStream(stream, "Trade Button: ");
    stream.writeFlag(mTradeButton);
    annotateStream(stream, "Ending TradeCommand_FinalAcceptTrade\n");
    return endWriting(stream);
}

bool TradeCommand_FinalAcceptTrade::execute()
{
    ClientApplication::instance()->postAction(kFinalAcceptTradeAction, getTradeSessionID(), getAccountID(), mTradeButton);
    return true;
}

void TradeCommand_FinalAcceptTrade::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_FinalAcceptTrade*>(&target);
    // Null here means that the target is of another class; the base fields were copied before this
    // check.
    hv_assert(command);
    command->mTradeButton = mTradeButton;
}

void TradeCommand_FinalAcceptTrade::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "TradeCommand_FinalAcceptTrade\n";
    appendFormatted(text, "Trade Button: %d\n", mTradeButton ? 1 : 0);
}
