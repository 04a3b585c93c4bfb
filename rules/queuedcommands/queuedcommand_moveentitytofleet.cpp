/*
 * Moves a unit between fleets at a node, with the change made during validation and not in the
 * deploy phase. An order for an existing fleet passes through checkedFleet before the unit changes
 * hands; an order for a new fleet goes to moveToNewFleet, unless it already carries the id of a
 * fleet that exists. In server mode the created fleet's id is stored in the order. Running the
 * order repeats the validation only on a client, for other players' orders.
 */
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"

#include "common/all/valuedata.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

BinaryStream& QueuedCommand_MoveEntityToFleet::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_MoveEntityToFleet::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_MoveEntityToFleet::clone() const
{
    return cloneAs<QueuedCommand_MoveEntityToFleet>();
}

void QueuedCommand_MoveEntityToFleet::writeValues(std::string& text) const
{
    writeParameterFields(text, {kElementIDKey, kFleetIDKey, kNewFleetIDKey});
}

void QueuedCommand_MoveEntityToFleet::readValues(char*& cursor)
{
    // The new fleet id is left unset, so optionalParameter answers 0 for it after reading a record
    // line.
    readParameterFields(cursor, {kElementIDKey, kFleetIDKey});
}

void QueuedCommand_MoveEntityToFleet::setParameters(int32_t elementID, int32_t fleetID)
{
    setParameter(kElementIDKey, elementID);
    setParameter(kFleetIDKey, fleetID);
}

void QueuedCommand_MoveEntityToFleet::logRefusal(const char* reason) const
{
    getGame()->log("QueuedCommand_MoveEntityToFleet::validateCommand %s", reason);
}

bool QueuedCommand_MoveEntityToFleet::moveToNewFleet(int32_t elementID)
{
    Game* game = getGame();
    game->log("newfleet");
    auto* unit = dynamic_cast<VXCard*>(game->getPlayElement(elementID));
    if (!unit) {
        game->log("QueuedCommand_MoveEntityToFleet::validateCommand couldn't get entity %d", elementID);
        return false;
    }
    if (unit->getControllerPlayerID() != getPlayerID()) {
        logRefusal("wrong player");
        return false;
    }
    auto* parent = dynamic_cast<VXCard*>(unit->getContainingElement());
    if (!parent) {
        logRefusal("couldn't get parent");
        return false;
    }
    if (!parent->isCardType(VXCard::kNodeType)) {
        logRefusal("parent wasn't node");
        return false;
    }
    auto* vxGame = static_cast<VXGame*>(game);
    // The unit leaves its former fleet before it joins another; the checks above come first so
    // that a refusal leaves its membership untouched.
    vxGame->removeEntityFromFleets(unit);
    const int32_t newFleetID = vxGame->addEnittyToNewFleet(unit, parent, getPlayerID(), false);
    // The stored id travels in the binary form, which lets a receiver that knows the fleet join it
    // instead of creating another.
    if (game->isServerMode())
        setParameter(kNewFleetIDKey, newFleetID);
    return true;
}

VXFleet* QueuedCommand_MoveEntityToFleet::checkedFleet(int32_t fleetID, VXCard* unit) const
{
    auto* fleet = dynamic_cast<VXFleet*>(getGame()->getPlayElement(fleetID));
    if (!fleet) {
        logRefusal("couldn't get fleet");
        return nullptr;
    }
    // Tested before the unit is first used. The caller relies on this too: a fleet returned here
    // means that its unit is not null.
    if (!unit) {
        logRefusal("couldn't get entity");
        return nullptr;
    }
    const VXCard* location = unit->getLocationCard();
    if (location && location->getElementID() != fleet->getLocationID()) {
        logRefusal("entity is not at fleet's location!");
        return nullptr;
    }
    // Fleet owner, unit controller and ordering player must all be the same.
    if (fleet->getPlayerID() != unit->getControllerPlayerID() || fleet->getPlayerID() != getPlayerID()) {
        logRefusal("wrong player");
        return nullptr;
    }
    const auto* parent = dynamic_cast<const VXCard*>(unit->getContainingElement());
    if (!parent) {
        logRefusal("couldnt' get parent");
        return nullptr;
    }
    if (!parent->isCardType(VXCard::kNodeType)) {
        logRefusal("parent isn't node");
        return nullptr;
    }
    return fleet;
}

bool QueuedCommand_MoveEntityToFleet::validateCommand(EvaluationEnvironment*)
{
    Game* game = getGame();
    game->log("QueuedCommand_MoveEntityToFleet::validateCommand");
    const int32_t elementID = requiredParameter(kElementIDKey);
    int32_t fleetID = requiredParameter(kFleetIDKey);
    const int32_t newFleetID = optionalParameter(kNewFleetIDKey);
    // With fleet id -1 and new fleet id 57, the order joins fleet 57 if that id names a fleet,
    // after the usual checks; otherwise a new fleet is made.
    if (fleetID == kNewFleet && !dynamic_cast<VXFleet*>(game->getPlayElement(newFleetID)))
        return moveToNewFleet(elementID);
    if (fleetID == kNewFleet) {
        game->log("Got new fleet, but have newFleetID %d set", newFleetID);
        fleetID = newFleetID;
    }
    auto* unit = dynamic_cast<VXCard*>(game->getPlayElement(elementID));
    VXFleet* fleet = checkedFleet(fleetID, unit);
    if (!fleet)
        return false;
    ValueData member;
    // Membership is read from the unit's own fleet property. Validating the same move again
    // therefore succeeds without removing and adding the unit.
    if (unit->getProperty(VXCard::kFleetKey, member) && member.isIntegerValue()
        && member.getValueAsInteger() == fleetID) {
        game->log("QueuedCommand_MoveEntityToFleet::validateCommand entity(%d) is already in fleet (%d)", elementID,
                  fleetID);
        return true;
    }
    static_cast<VXGame*>(game)->removeEntityFromFleets(unit);
    fleet->addEntity(unit);
    return true;
}

bool QueuedCommand_MoveEntityToFleet::validateCommandAndDisplay(EvaluationEnvironment* environment)
{
    return validateCommand(environment);
}

bool QueuedCommand_MoveEntityToFleet::runCommand(CommandObjectList&, EvaluationEnvironment* environment)
{
    Game* game = getGame();
    game->log("QueuedCommand_MoveEntityToFleet runCommand elementID: %d, fleetID: %d",
              requiredParameter(kElementIDKey), requiredParameter(kFleetIDKey));
    // The server and the ordering player's own client skip this. The answer is true whatever the
    // repeated validation finds.
    if (!game->isServerMode() && getPlayerID() != game->getMyPlayerID())
        validateCommand(environment);
    return true;
}
