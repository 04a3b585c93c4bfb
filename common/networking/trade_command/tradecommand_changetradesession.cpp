/*
 * Moves the client from one session number to another. The message adds only the old number; the
 * new one travels in the session field of the base class, and execute posts both in a single
 * action without a status line.
 */
#include "common/networking/trade_command/tradecommand_changetradesession.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kChangeTradeSessionAction = 53;
} // namespace

bool TradeCommand_ChangeTradeSession::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mOldTradeSessionID) && endReading(stream);
}

BinaryStream& TradeCommand_ChangeTradeSession::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_ChangeTradeSession\n");
    annotateStream(stream, "OldTradeSessionID: ");
    stream.writeInt(mOldTradeSessionID);
    annotateStream(stream, "Ending TradeCommand_ChangeTradeSession\n");
    return endWriting(stream);
}

bool TradeCommand_ChangeTradeSession::execute()
{
    // The old id goes first and the new one second. In a change from 12 to 15, mOldTradeSessionID
    // is 12 and getTradeSessionID() gives 15, so the action carries 12, 15.
    ClientApplication::instance()->postAction(kChangeTradeSessionAction, mOldTradeSessionID, getTradeSessionID());
    return true;
}

void TradeCommand_ChangeTradeSession::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_ChangeTradeSession*>(&target);
    hv_assert(command);
    command->mOldTradeSessionID = mOldTradeSessionID;
}

void TradeCommand_ChangeTradeSession::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Change Trade Session Trade Command";
}
