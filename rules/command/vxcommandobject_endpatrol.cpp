/*
 * Stops a fleet's patrol by removing the patrol properties from it. The environment's target may
 * be the fleet itself or a unit, whose fleet is then looked up. The command has no data of its
 * own, so its stream holds just the base command's data between header and end.
 */
#include "rules/command/vxcommandobject_endpatrol.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"

VXCommandObject_EndPatrol::VXCommandObject_EndPatrol()
{
    mCommandTypeName = "VXCommandObject_EndPatrol";
}

VXCommandObject_EndPatrol::VXCommandObject_EndPatrol(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_EndPatrol";
}

BinaryStream& VXCommandObject_EndPatrol::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_EndPatrol::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_EndPatrol::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_EndPatrol::doCommand ");
    PlayElement* target = mEnvironment.getTarget();
    // A missing target is traced here and fails further down: the cast of a null pointer gives
    // null, the lookup by unit is skipped, and the check for a fleet returns false.
    if (!target)
        mEnvironment.trace("Couldn't get target.");
    auto* fleet = dynamic_cast<VXFleet*>(target);
    if (!fleet && target)
        fleet = fleetOfUnit(getGame(), *target);
    if (!fleet) {
        mEnvironment.trace("Couldn't get fleet!");
        return false;
    }
    mEnvironment.trace("Removing patrol from fleet: %d", fleet->getElementID());
    // Route and step are removed together, since a step left behind would point into a route that
    // is gone.
    fleet->removeProperty(VXFleet::kPatrolRouteKey);
    fleet->removeProperty(VXFleet::kPatrolStepKey);
    return true;
}
