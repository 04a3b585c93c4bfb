/*
 * Carries one accept toggle between the stream and the client. Reading fills mTradeButton, execute
 * posts it with the session and account ids from the base class, and writing puts the same flag
 * between the base layers and the end of the message.
 */
#include "common/networking/trade_command/tradecommand_accepttrade.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kAcceptTradeAction = 38;
} // namespace

bool TradeCommand_AcceptTrade::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The && chain stops at the first failed step, so true means that layers, flag and end were
    // all read, in that order.
    return readLayers(stream, version) && stream.readFlag(mTradeButton) && endReading(stream);
}

BinaryStream& TradeCommand_AcceptTrade::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_AcceptTrade\n");
    annotateStream(stream, "Trade Button: ");
    stream.writeFlag(mTradeButton);
    annotateStream(stream, "Ending TradeCommand_AcceptTrade\n");
    return endWriting(stream);
}

bool TradeCommand_AcceptTrade::execute()
{
    ClientApplication::instance()->postAction(kAcceptTradeAction, getTradeSessionID(), getAccountID(), mTradeButton);
    return true;
}

void TradeCommand_AcceptTrade::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_AcceptTrade*>(&target);
    // The cast gives null if the target is of another class, so the caller has to pass a
    // TradeCommand_AcceptTrade.
    hv_assert(command);
    command->mTradeButton = mTradeButton;
}

void TradeCommand_AcceptTrade::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "TradeCommand_AcceptTrade\n";
    appendFormatted(text, "Trade Button: %d\n", mTradeButton ? 1 : 0);
}
