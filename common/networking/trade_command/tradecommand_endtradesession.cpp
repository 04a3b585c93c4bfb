/*
 * Tells the client that a trade session is over. Reading and writing handle just the base layers
 * and the end, and execute passes on the session id from the base class.
 */
#include "common/networking/trade_command/tradecommand_endtradesession.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kEndTradeSessionAction = 39;
} // namespace

bool TradeCommand_EndTradeSession::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // endReading runs only if the layers were read, and both must succeed before the command is
    // usable.
    return readLayers(stream, version) && endReading(stream);
}

BinaryStream& TradeCommand_EndTradeSession::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_EndTradeSession\n");
    annotateStream(stream, "Ending TradeCommand_EndTradeSession\n");
    return endWriting(stream);
}

bool TradeCommand_EndTradeSession::execute()
{
    ClientApplication::instance()->postAction(kEndTradeSessionAction, getTradeSessionID());
    return true;
}

void TradeCommand_EndTradeSession::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "End Trade Session Trade Command";
}
