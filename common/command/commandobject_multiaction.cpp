/*
 * Packs the arguments of a repeated action into the return-value map handed to the pushed state,
 * and tells beforehand whether there are enough targets to begin. The constructor fills the map;
 * checkPreconditions later reads the targets, the count and the kind back from it, so both must
 * use the same keys. The validation flag lives outside the map, which is why this class saves and
 * loads it itself.
 */
#include "common/command/commandobject_multiaction.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/cardlist.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"

namespace {

// The rule node's until query, handed on to the state.
constexpr int32_t kMultiActionUntilNodeKey = 38;
// The kinds of command that repeat the rule's custom commands.
constexpr int32_t kCustomCommandKind = 3;
constexpr int32_t kCustomCommandForEachKind = 6;

} // namespace

CommandObject_MultiAction::CommandObject_MultiAction()
    : FlowCommand("CommandObject_MultiAction", kMultiActionStateClassID)
{
}

CommandObject_MultiAction::CommandObject_MultiAction(const ValueData* numActions, const ValueData* commandObject,
                                                     const ValueData* validTargets, const ValueData* dialogText,
                                                     const ValueData* customCommands,
                                                     const ValueData* validateNumActions,
                                                     const IntValueMap& nodeKeyMap,
                                                     EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_MultiAction", kMultiActionStateClassID, environment)
{
    // Null or a value of another type leaves the default of true.
    if (validateNumActions && validateNumActions->isBooleanValue())
        mValidateNumActions = validateNumActions->getValueAsBoolean();
    storeActingPlayer(environment);
    storeOriginCard(environment);
    storeCurrentAction(environment);
    storeValue(kMultiActionNumReturn, numActions);
    // A missing kind fails as a kind of another type does.
    const int32_t kind = (commandObject ? *commandObject : ValueData()).getValueAsInteger();
    storeValue(kMultiActionCommandObjectReturn, commandObject);
    // Only these two kinds need the custom commands; for another kind, commands passed along are
    // not stored.
    if (kind == kCustomCommandKind || kind == kCustomCommandForEachKind) {
        hv_assert(customCommands);
        hv_assert(customCommands->isExpressionTreeValue());
        storeValue(kMultiActionCustomCommandObjectReturn, customCommands);
    }
    storeValue(kMultiActionTargetsReturn, validTargets);
    storeValue(kMultiActionPhaseDialogTextReturn, dialogText);
    storeForce(environment);
    // Set only while costs are being evaluated; otherwise this constructor leaves the key out
    // rather than storing false.
    if (environment->getCurrentEvaluationState() == kEvaluatingCosts)
        mReturnValueMap->setBooleanValue(kIsCostReturn, true);
    storeValue(kUntilReturn, findNodeValue(nodeKeyMap, kMultiActionUntilNodeKey));
}

bool CommandObject_MultiAction::checkPreconditions(EvaluationEnvironment* environment)
{
    // The flags below go on a copy, so the caller's environment keeps its own settings.
    EvaluationEnvironment fresh;
    fresh.copyFrom(environment);
    fresh.setWithEnterState(false);
    fresh.setTestingPreconditions(true);
    const ValueData* targets = mReturnValueMap->getValue(kMultiActionTargetsReturn);
    hv_assert(targets);
    CardList candidates;
    targets->getValidTargets(candidates, &fresh);
    // This applies even when the count is not validated: no candidates means no start.
    if (candidates.empty())
        return false;
    if (mReturnValueMap->hasIntegerKey(kMultiActionCommandObjectReturn) && mValidateNumActions
        && mReturnValueMap->hasKey(kMultiActionNumReturn)) {
        ValueData numActions;
        mReturnValueMap->copyValue(kMultiActionNumReturn, numActions);
        numActions.resolveExpression(&fresh);
        // With 2 candidates a count of 3 fails and a count of 2 passes. A count that does not
        // resolve to an integer is not compared at all.
        if (numActions.isIntegerValue() && candidates.size() < static_cast<size_t>(numActions.getValueAsInteger()))
            return false;
    }
    return true;
}

BinaryStream& CommandObject_MultiAction::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeFlag(mValidateNumActions);
    return endWriting(stream);
}

bool CommandObject_MultiAction::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // The flag is in the data from version 4 on. For version 3 or lower nothing is read and the
    // member keeps its value, which is true in a new object.
    if (version > 3)
        hv_require_read(stream.readFlag(mValidateNumActions));
    hv_require_read(endReading(stream));
    return true;
}
