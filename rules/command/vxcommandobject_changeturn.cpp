#include "rules/command/vxcommandobject_changeturn.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/game/vxgame.h"

VXCommandObject_ChangeTurn::VXCommandObject_ChangeTurn()
{
    mCommandTypeName = "VXCommandObject_ChangeTurn";
}

VXCommandObject_ChangeTurn::VXCommandObject_ChangeTurn(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeTurn";
}

BinaryStream& VXCommandObject_ChangeTurn::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mTurnNumber);
    return endWriting(stream);
}

bool VXCommandObject_ChangeTurn::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mTurnNumber));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_ChangeTurn::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ChangeTurn::doCommand ");
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    game->setTurnNumber(mTurnNumber);
    // The schedule as if it had been advanced at every turn so far.
    int32_t next = 1;
    int32_t interval = 1;
    int32_t counter = 1;
    for (int32_t turn = 1; turn <= mTurnNumber; ++turn) {
        if (turn != next)
            continue;
        next += interval;
        if (++counter == 2) {
            counter = 0;
            ++interval;
        }
    }
    game->setBreakthroughSchedule(next, interval, counter);
    return true;
}
