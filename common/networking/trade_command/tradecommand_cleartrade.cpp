/*
 * Empties one side's offer on the client. The message consists of the base layers and the end
 * mark, and execute posts the session and the account, both taken from the base class.
 */
#include "common/networking/trade_command/tradecommand_cleartrade.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kClearTradeAction = 40;
} // namespace

bool TradeCommand_ClearTrade::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && endReading(stream);
}

BinaryStream& TradeCommand_ClearTrade::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_ClearTrade\n");
    annotateStream(stream, "Ending TradeCommand_ClearTrade\n");
    return endWriting(stream);
}

bool TradeCommand_ClearTrade::execute()
{
    // The account tells whose offer is meant; the session id alone would not tell the two sides
    // apart.
    ClientApplication::instance()->postAction(kClearTradeAction, getTradeSessionID(), getAccountID());
    return true;
}

void TradeCommand_ClearTrade::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Clear Trade Trade Command";
}
