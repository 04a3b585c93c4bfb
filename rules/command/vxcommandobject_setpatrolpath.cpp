/*
 * Stores a patrol path on the fleet that the environment's target card belongs to, then has the
 * fleet advance its patrol. The path is held as a ValueData, streamed after the base class's data
 * and written to the fleet as a property. doCommand goes from unit to fleet to property, and
 * returns false before changing anything when the unit or its fleet can't be found.
 */
#include "rules/command/vxcommandobject_setpatrolpath.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"

VXCommandObject_SetPatrolPath::VXCommandObject_SetPatrolPath()
{
    mCommandTypeName = "VXCommandObject_SetPatrolPath";
}

VXCommandObject_SetPatrolPath::VXCommandObject_SetPatrolPath(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SetPatrolPath";
}

void VXCommandObject_SetPatrolPath::setPatrolPath(const ValueData& patrolPath)
{
    mPatrolPath.copyFrom(patrolPath);
}

BinaryStream& VXCommandObject_SetPatrolPath::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mPatrolPath.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_SetPatrolPath::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mPatrolPath.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_SetPatrolPath::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_SetPatrolPath::doCommand ");
    Card* unit = mEnvironment.getTargetCard();
    if (!unit) {
        mEnvironment.trace("Couldn't get target!");
        return false;
    }
    std::string name;
    mEnvironment.trace("setting Patrol Path %s on card %s (%d)", mPatrolPath.toString().c_str(),
                       unit->getName(name).c_str(), unit->getElementID());
    // The path belongs to the fleet, not to the targeted unit, so a unit without a fleet has
    // nowhere to keep it.
    VXFleet* fleet = fleetOfUnit(getGame(), *unit);
    if (!fleet) {
        mEnvironment.trace("Couldn't get fleet!");
        return false;
    }
    mEnvironment.trace("Got fleet %d", fleet->getElementID());
    // The route must be stored before advancePatrol is called, so that the fleet already carries
    // the new one at that point.
    fleet->setProperty(VXFleet::kPatrolRouteKey, mPatrolPath);
    fleet->advancePatrol();
    return true;
}
