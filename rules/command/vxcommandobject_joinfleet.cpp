/*
 * Moves the environment's origin card out of its present fleet and into the fleet given as target.
 * If the target does not lead to a fleet once the unit has left, a new fleet is made for the unit
 * at the element that contains it. Nothing is changed until both the unit and its container are
 * known.
 */
#include "rules/command/vxcommandobject_joinfleet.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"

VXCommandObject_JoinFleet::VXCommandObject_JoinFleet()
{
    mCommandTypeName = "VXCommandObject_JoinFleet";
}

VXCommandObject_JoinFleet::VXCommandObject_JoinFleet(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_JoinFleet";
}

BinaryStream& VXCommandObject_JoinFleet::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_JoinFleet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_JoinFleet::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_JoinFleet::doCommand ");
    auto* unit = dynamic_cast<VXCard*>(mEnvironment.getOriginCard());
    if (!unit)
        return false;
    // Only the new fleet needs the location, but it is checked up front so that a unit without a
    // container is refused while still in its old fleet.
    auto* location = dynamic_cast<VXCard*>(unit->getContainingElement());
    if (!location)
        return false;
    PlayElement* target = mEnvironment.getTarget();
    // Only the ID is kept across the removal below, as the target pointer could dangle. If the
    // unit is the sole member of the targeted fleet, leaving can delete that fleet, and the unit
    // then ends up in a new one.
    const int32_t fleetID = target ? target->getElementID() : 0;
    auto* game = static_cast<VXGame*>(getGame());
    game->removeEntityFromFleets(unit);
    // The fleet is looked up again: leaving it may have emptied and deleted it.
    if (auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID)))
        fleet->addEntity(unit);
    else
        game->addEnittyToNewFleet(unit, location, unit->getControllerPlayerID(), false);
    return true;
}
