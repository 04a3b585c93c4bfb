/*
 * Transports a table of accounts and their permission to give cards away, and reports it to the
 * client. Reading rebuilds the table from a count and that many integer pairs, and execution posts
 * one action per entry. Queries work on the same table and treat an account that is not in it as
 * allowed.
 */
#include "common/networking/trade_command/tradecommand_settradeallowed.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {
constexpr int32_t kSetTradeAllowedAction = 90;
} // namespace

bool TradeCommand_SetTradeAllowed::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t count = 0;
    // The table is emptied first because emplace below does not replace entries; flags left from
    // an earlier read would otherwise win over the new ones.
    mAllowed.clear();
    if (!readLayers(stream, version) || !stream.readCount(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        // Two plain integers: the map ends the message, and the stream's pair
        // reader refuses a last pair of two one-byte integers.
        int32_t accountID = 0;
        int32_t allowed = 0;
        if (!stream.readInt(accountID) || !stream.readInt(allowed))
            return false;
        // Any non-zero integer counts as allowed. For a repeated account the first pair stays: 7,0
        // followed by 7,1 leaves account 7 not allowed.
        mAllowed.emplace(accountID, allowed != 0);
    }
    return endReading(stream);
}

BinaryStream& TradeCommand_SetTradeAllowed::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_SetTradeAllowed\n");
    stream.writeCount(static_cast<int32_t>(mAllowed.size()));
    for (const auto& [accountID, allowed] : mAllowed)
        stream.writeIntPair(accountID, allowed ? 1 : 0);
    annotateStream(stream, "Ending TradeCommand_SetTradeAllowed\n");
    return endWriting(stream);
}

bool TradeCommand_SetTradeAllowed::execute()
{
    // An empty table posts nothing and still counts as executed.
    for (const auto& [accountID, allowed] : mAllowed)
        ClientApplication::instance()->postAction(kSetTradeAllowedAction, getTradeSessionID(), accountID, allowed);
    return true;
}

bool TradeCommand_SetTradeAllowed::isTradeAllowed(int32_t accountID) const
{
    const auto entry = mAllowed.find(accountID);
    return entry == mAllowed.end() || entry->second;
}

void TradeCommand_SetTradeAllowed::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_SetTradeAllowed*>(&target);
    hv_assert(command);
    command->mAllowed = mAllowed;
}

void TradeCommand_SetTradeAllowed::describe(std::string& text) const
{
    getCommandName(text);
    TradeCommand::describe(text);
}
