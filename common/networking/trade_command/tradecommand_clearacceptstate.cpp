/*
 * Tells the client to reset the accept state of a session. The message has no payload beyond the
 * base layers, so reading those and the end is the whole parse, and execute posts the session id
 * alone.
 */
#include "common/networking/trade_command/tradecommand_clearacceptstate.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kClearAcceptStateAction = 43;
} // namespace

bool TradeCommand_ClearAcceptState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && endReading(stream);
}

BinaryStream& TradeCommand_ClearAcceptState::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_ClearAcceptState\n");
    annotateStream(stream, "Ending TradeCommand_ClearAcceptState\n");
    return endWriting(stream);
}

bool TradeCommand_ClearAcceptState::execute()
{
    // No account is passed, because the reset concerns both sides of the session.
    ClientApplication::instance()->postAction(kClearAcceptStateAction, getTradeSessionID());
    return true;
}

void TradeCommand_ClearAcceptState::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "TradeCommand_ClearAcceptState\n";
}
