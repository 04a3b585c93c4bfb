/*
 * Detaches the environment's origin card from its fleet by handing it to the game's
 * removeEntityFromFleets. The command has no data of its own, so its stream record is the base
 * data between a header and an end.
 */
#include "rules/command/vxcommandobject_removefromfleet.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"

VXCommandObject_RemoveFromFleet::VXCommandObject_RemoveFromFleet()
{
    mCommandTypeName = "VXCommandObject_RemoveFromFleet";
}

VXCommandObject_RemoveFromFleet::VXCommandObject_RemoveFromFleet(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_RemoveFromFleet";
}

BinaryStream& VXCommandObject_RemoveFromFleet::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_RemoveFromFleet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_RemoveFromFleet::doCommand(CommandResult& result)
{
    getGame()->log("VXCommandObject_RemoveFromFleet");
    auto* unit = dynamic_cast<VXCard*>(mEnvironment.getOriginCard());
    // A missing origin, or one that is not a VXCard, is refused here, before the traces and the
    // removal use the pointer.
    if (!unit)
        return false;
    mEnvironment.traceCard("Removing card from fleet: ", unit);
    // Read ahead of the removal, so the trace shows the fleet the unit is about to leave.
    mEnvironment.trace("got fleetID: %d", unit->getIntegerProperty(VXCard::kFleetKey));
    static_cast<VXGame*>(getGame())->removeEntityFromFleets(unit);
    // Success means that the request was passed on; whether the unit was in a fleet is not
    // checked.
    return true;
}
