/*
 * Locks or unlocks a trade on the client. One flag travels in the message; execute posts it with
 * the session id, and for a lock it first shows the user a line asking for patience.
 */
#include "common/networking/trade_command/tradecommand_locktrade.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

#include <QString>

namespace {
constexpr int32_t kLockTradeAction = 55;
} // namespace

bool TradeCommand_LockTrade::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readFlag(mLock) && endReading(stream);
}

BinaryStream& TradeCommand_LockTrade::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_LockTrade\n");
    annotateStream(stream, "mLock: ");
    stream.writeFlag(mLock);
    annotateStream(stream, "Ending TradeCommand_LockTrade\n");
    return endWriting(stream);
}

bool TradeCommand_LockTrade::execute()
{
    ClientApplication* clientApp = ClientApplication::instance();
    hv_assert(clientApp);
    // Only a lock shows the text; an unlock posts the action with false and no status line.
    if (mLock)
        postStatusLine(translated("Please wait while collections are resynced."));
    clientApp->postAction(kLockTradeAction, getTradeSessionID(), mLock);
    return true;
}

void TradeCommand_LockTrade::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    // The target has to be a TradeCommand_LockTrade, since the cast gives null for another class.
    auto* command = dynamic_cast<TradeCommand_LockTrade*>(&target);
    hv_assert(command);
    command->mLock = mLock;
}

void TradeCommand_LockTrade::describe(std::string& text) const
{
    // The command name goes in front of the base class text here.
    getCommandName(text);
    TradeCommand::describe(text);
}
