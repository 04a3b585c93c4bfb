/*
 * Records which play area of which player is meant and carries both through the stream. The player
 * is written as an id and becomes a pointer again on reading, so the order of the two fields has
 * to stay the same on both sides.
 */
#include "common/command/commandobject_shuffle.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/storedreferences.h"

CommandObject_Shuffle::CommandObject_Shuffle()
{
    mCommandTypeName = "CommandObject_Shuffle";
    mWillExpire = false;
}

CommandObject_Shuffle::CommandObject_Shuffle(int32_t playArea, EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Shuffle";
    mPlayArea = playArea;
    mPlayer = environment->getPlayer();
    mOriginatingCard = environment->getOriginCard();
    // Both constructors clear this flag, so a new command starts out as not expiring however it
    // was built.
    mWillExpire = false;
}

BinaryStream& CommandObject_Shuffle::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mPlayArea);
    stream.writeInt(storedPlayerID(mPlayer));
    return endWriting(stream);
}

bool CommandObject_Shuffle::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mPlayArea));
    // The game is passed along because the stream holds an id and not the player itself.
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    hv_require_read(endReading(stream));
    return true;
}
