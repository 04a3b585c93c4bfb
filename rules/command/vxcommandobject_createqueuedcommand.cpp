/*
 * Turns a class id and a parameter value into a queued order on the current turn. The class id and
 * parameters are filled by the setters or by reading a stored command. doCommand then lets the
 * component factory build the object, checks its type, fills it and hands it to the turn. Without
 * a turn of the expected type the command fails and adds nothing.
 */
#include "rules/command/vxcommandobject_createqueuedcommand.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/game/player.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/queuedcommands/queuedcommand.h"

#include <memory>

VXCommandObject_CreateQueuedCommand::VXCommandObject_CreateQueuedCommand()
{
    mCommandTypeName = "VXCommandObject_CreateQueuedCommand";
}

VXCommandObject_CreateQueuedCommand::VXCommandObject_CreateQueuedCommand(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_CreateQueuedCommand";
}

void VXCommandObject_CreateQueuedCommand::setParameters(const ValueData& parameters)
{
    mParameters.copyFrom(parameters);
}

BinaryStream& VXCommandObject_CreateQueuedCommand::convertComponentToData(BinaryStream& stream) const
{
    // The reader takes the fields in this order: base command, parameters, class id. A change here
    // needs the same change there.
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mParameters.convertComponentToData(stream);
    stream.writeInt(mQueuedClassID);
    return endWriting(stream);
}

bool VXCommandObject_CreateQueuedCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mParameters.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mQueuedClassID));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_CreateQueuedCommand::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_CreateQueuedCommand::doCommand ");
    auto* turn = dynamic_cast<VXGameTurn*>(getGame()->getCurrentTurn());
    // The unique_ptr keeps the new component until both casts have been checked, so the early
    // return below deletes it.
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(mQueuedClassID));
    auto* order = dynamic_cast<QueuedCommand*>(created.get());
    if (!order || !turn) {
        mEnvironment.trace("Couldn't create queued command!!");
        return false;
    }
    // Ownership leaves this method here. The order is given its game, value and player before the
    // turn receives it.
    created.release();
    order->setGame(getGame());
    order->setValue(mParameters);
    if (const Player* player = mEnvironment.getPlayer())
        order->setPlayerID(player->getPlayerID());
    turn->addScriptedCommand(order);
    return true;
}
