#include "common/command/commandobject_pushphase.h"

#include "common/rules/returnvaluemap.h"

namespace {

// The rule node's parameters: the class id of the phase state and its list.
constexpr int32_t kPushPhasePhaseNodeKey = 34;
constexpr int32_t kPushPhaseValueListNodeKey = 28;

} // namespace

CommandObject_PushPhase::CommandObject_PushPhase() : FlowCommand("CommandObject_PushPhase", 0) {}

CommandObject_PushPhase::CommandObject_PushPhase(EvaluationEnvironment* environment, const IntValueMap& nodeKeyMap)
    : FlowCommand("CommandObject_PushPhase", 0, environment)
{
    // A missing phase fails as a phase of another type does.
    const ValueData* phase = findNodeValue(nodeKeyMap, kPushPhasePhaseNodeKey);
    mStateToPush = (phase ? *phase : ValueData()).getValueAsInteger();
    storeValue(kValueListReturn, findNodeValue(nodeKeyMap, kPushPhaseValueListNodeKey));
}
