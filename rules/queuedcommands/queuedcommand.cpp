#include "rules/queuedcommands/queuedcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"

QueuedCommand::QueuedCommand() = default;

QueuedCommand::~QueuedCommand() = default;

BinaryStream& QueuedCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    hv_assert(mGame);
    stream.writeInt(mGame->getGameID());
    stream.writeInt(mID);
    stream.writeInt(mPlayerID);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool QueuedCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    mGame = Game::getGame(gameID);
    hv_require_read(stream.readInt(mID));
    hv_require_read(stream.readInt(mPlayerID));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    return endReading(stream);
}
