/*
 * Plans and pays for the units a node is to build. During planning, validateCommand charges the
 * change in count to the node's temporary build points and notes the new count in a planning
 * property, from which the next change is measured. The deploy phase then runs the order: it
 * writes the final count to the node's real build queue and takes the full price from the real
 * build points. Both phases find the node by its element id and share the cost lookup and the test
 * for a sound type and count. A merge only rewrites the order's numbers; the charge is left to
 * validation.
 */
#include "rules/queuedcommands/queuedcommand_changeproduction.h"

#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"

#include <algorithm>
#include <climits>
#include <cstdint>

BinaryStream& QueuedCommand_ChangeProduction::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_ChangeProduction::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_ChangeProduction::clone() const
{
    return cloneAs<QueuedCommand_ChangeProduction>();
}

void QueuedCommand_ChangeProduction::writeValues(std::string& text) const
{
    writeParameterFields(text, {kElementIDKey, kTypeKey, kNumberKey});
}

void QueuedCommand_ChangeProduction::readValues(char*& cursor)
{
    readParameterFields(cursor, {kElementIDKey, kTypeKey, kNumberKey});
}

void QueuedCommand_ChangeProduction::setParameters(int32_t elementID, int32_t type, int32_t number)
{
    setParameter(kElementIDKey, elementID);
    setParameter(kTypeKey, type);
    setParameter(kNumberKey, number);
}

// The 0 for an unknown type doubles as the test for a unit type: isSoundOrder and validateCommand
// both rely on it, so a new type needs a nonzero key here and one in planningQueueKey.
int32_t QueuedCommand_ChangeProduction::costKey(int32_t type)
{
    switch (type) {
    case kBuildQueueBomber: return 20723;
    case kBuildQueueCitizen: return 20720;
    case kBuildQueueCruiser: return 20722;
    case kBuildQueueScout: return 20721;
    default: return 0;
    }
}

int32_t QueuedCommand_ChangeProduction::planningQueueKey(int32_t type)
{
    switch (type) {
    case kBuildQueueBomber: return 24031;
    case kBuildQueueCitizen: return 24032;
    case kBuildQueueCruiser: return 24033;
    case kBuildQueueScout: return 24034;
    default: return 0;
    }
}

VXCard* QueuedCommand_ChangeProduction::node() const
{
    // Null when the order has no game or the id names no VXCard, so callers test the result before
    // use.
    Game* game = getGame();
    return dynamic_cast<VXCard*>(game ? game->getPlayElement(requiredParameter(kElementIDKey)) : nullptr);
}

bool QueuedCommand_ChangeProduction::mergeCommand(QueuedCommand* other)
{
    auto* newer = dynamic_cast<QueuedCommand_ChangeProduction*>(other);
    if (!newer)
        return false;
    const int32_t elementID = requiredParameter(kElementIDKey);
    const int32_t type = requiredParameter(kTypeKey);
    const int32_t number = requiredParameter(kNumberKey);
    // Orders merge when node and type both agree; another type on the same node stays an order of
    // its own.
    if (elementID != newer->requiredParameter(kElementIDKey) || type != newer->requiredParameter(kTypeKey))
        return false;
    getGame()->log("QueuedCommand_ChangePRoduction::mergeCommand matched object.");
    // This order takes the newer count and keeps its own as the old number: 3 merged with a newer
    // 5 leaves number 5, old number 3. The newer order is neither changed nor deleted.
    setParameters(elementID, type, newer->requiredParameter(kNumberKey));
    setParameter(kOldNumberKey, number);
    return true;
}

int32_t QueuedCommand_ChangeProduction::countRefusals(VXCard* node, int32_t type,
                                                      EvaluationEnvironment* environment) const
{
    // All tests are evaluated before the loop, so the trace lists each reason that applies and not
    // just the first. Citizens have their own keyword, while the ship keyword covers the other
    // types.
    const struct {
        bool refused;
        const char* text;
    } tests[] = {
        {node->getControllerPlayerID() != getPlayerID(), "Node command from wring player! "},
        {node->hasKeyword(VXCard::kPreventBuildUnitsKeyword), "Node has prevent buildUnits"},
        {type == kBuildQueueCitizen && node->hasKeyword(VXCard::kPreventBuildCitizenKeyword), "node has prevent build citizen."},
        {type != kBuildQueueCitizen && node->hasKeyword(VXCard::kPreventBuildShipsKeyword), "node has prevent build ships."},
        {type == kBuildQueueBomber && node->hasKeyword(VXCard::kPreventBuildBomberKeyword), "node has prevent build bomber."},
        {type == kBuildQueueCruiser && node->hasKeyword(VXCard::kPreventBuildCruiserKeyword), "node has prevent build cruiser."},
        {type == kBuildQueueScout && node->hasKeyword(VXCard::kPreventBuildScoutKeyword), "node has prevent build scout."},
    };
    int32_t refusals = 0;
    for (const auto& test : tests) {
        if (test.refused) {
            environment->trace("%s", test.text);
            ++refusals;
        }
    }
    return refusals;
}

bool QueuedCommand_ChangeProduction::isSoundOrder(int32_t type, int32_t number)
{
    return costKey(type) != 0 && number >= 0 && number <= kMaxUnitCount;
}

// The former count is the one this planning has charged for the node, never
// one the order claims.
bool QueuedCommand_ChangeProduction::validateCommand(EvaluationEnvironment* environment)
{
    environment->trace("QueuedCommand_ChangeProduction::validateCommand");
    const int32_t elementID = requiredParameter(kElementIDKey);
    const int32_t type = requiredParameter(kTypeKey);
    const int32_t number = requiredParameter(kNumberKey);
    VXCard* target = node();
    // The property is read only for a known type, since planningQueueKey has no property to name
    // for others.
    const int32_t oldNumber = target && costKey(type) != 0 ? target->getIntegerProperty(planningQueueKey(type)) : 0;
    environment->trace("elementID: %d, type: %d, number: %d, oldNumber: %d", elementID, type, number, oldNumber);
    if (!target) {
        environment->trace("Couldn't get node");
        return false;
    }
    int32_t refusals = 0;
    if (!isSoundOrder(type, number)) {
        environment->trace("no unit type, or a count outside 0 to %d", kMaxUnitCount);
        ++refusals;
    } else {
        refusals += countRefusals(target, type, environment);
    }
    // Charges the difference, not the count, in 64-bit arithmetic. At cost 4, going from 2 to 5
    // units costs 12; going from 5 back to 2 costs -12, which returns the points.
    const int64_t cost =
        int64_t{target->getAttributeValue(costKey(type), environment)} * (int64_t{number} - oldNumber);
    const int32_t temporary = target->getAttributeValue(kTemporaryBuildPointsKey, environment);
    environment->trace("costKey: %d, cost: %lld, tempbuildPoints: %d", costKey(type), static_cast<long long>(cost),
                       temporary);
    const int64_t remaining = temporary - cost;
    // The upper bound matters as well as the lower: a refund may push the sum beyond 32 bits, and
    // the cast further down needs a value that fits.
    if (remaining < 0 || remaining > INT32_MAX) {
        environment->trace("tempbuildpoints - cost < 0");
        ++refusals;
    }
    // A refused order falls back to the count already charged, so it agrees with the node's
    // planning state. With 2 units charged and 5 refused, the order now asks for 2.
    if (refusals > 0) {
        removeParameter(kOldNumberKey);
        setParameter(kNumberKey, oldNumber);
        return false;
    }
    // Points and planned count change together, after the last check. Updating one without the
    // other would make the next difference be charged from the wrong base.
    target->setProperty(kTemporaryBuildPointsKey, integerValueOf(static_cast<int32_t>(remaining)));
    target->setProperty(planningQueueKey(type), integerValueOf(number));
    return true;
}

bool QueuedCommand_ChangeProduction::validateCommandAndDisplay(EvaluationEnvironment* environment)
{
    environment->trace("QueuedCommand_ChangeProduction::validateCommandAndDisplay");
    const bool accepted = validateCommand(environment);
    if (!accepted)
        environment->trace("QueuedCommand_ChangeProduction::validateCommandAndDisplay validate failed.");
    // The display is told of refusals too. The arguments are read after validation, so when the
    // node exists a refused order shows the restored count.
    Game* game = getGame();
    auto* action = new DisplayAction(kProductionDisplayType);
    action->addArg(game->getGameID());
    action->addArg(requiredParameter(kElementIDKey));
    action->addArg(requiredParameter(kTypeKey));
    action->addArg(requiredParameter(kNumberKey));
    game->queueDisplayAction(action);
    return accepted;
}

bool QueuedCommand_ChangeProduction::runCommand(CommandObjectList&, EvaluationEnvironment* environment)
{
    environment->trace("QueeudCommand_ChangeProduction");
    const int32_t elementID = requiredParameter(kElementIDKey);
    const int32_t type = requiredParameter(kTypeKey);
    const int32_t number = requiredParameter(kNumberKey);
    environment->trace("QueeudCommand_ChangeProduction elementID: %d, type: %d, number: %d", elementID, type, number);
    VXCard* target = node();
    // Has to come before the write below, where the type itself serves as the property key.
    if (!target || !isSoundOrder(type, number))
        return false;
    target->setProperty(type, integerValueOf(number));
    const int32_t cost = target->getAttributeValue(costKey(type), environment);
    const int32_t buildPoints = target->getAttributeValue(kBuildPointsKey, environment);
    environment->trace("QueuedCommand_ChangeProduction cost: %d, buildPoints: %d", cost, buildPoints);
    // Pays for the whole count: 20 points at cost 4 for 3 units leave 8, while 10 points would
    // give -2 and are stored as 0.
    const int64_t left = std::clamp<int64_t>(buildPoints - int64_t{cost} * number, 0, INT32_MAX);
    target->setProperty(kBuildPointsKey, integerValueOf(static_cast<int32_t>(left)));
    return true;
}
