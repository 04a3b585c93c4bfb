#include "common/command/commandobject_picklist.h"

#include "common/rules/returnvaluemap.h"

#include <array>
#include <utility>

namespace {

// The rule node's parameters that the pick-list state reads, as (node key,
// return-value key), in the order they are handed on: the lower and upper
// bound, the action, the two texts, not closable, the property key, the list
// and no automatic action.
constexpr std::array<std::pair<int32_t, int32_t>, 9> kPickListParameters = {{
    {47, kLowerBoundReturn},
    {48, kUpperBoundReturn},
    {2, kActionReturn},
    {23, kMultiActionPhaseDialogTextReturn},
    {44, kMultiActionPhaseDialogText2Return},
    {43, kNotClosableReturn},
    {45, kPropertyKeyReturn},
    {28, kStringListReturn},
    {46, kNoAutoActionReturn},
}};

} // namespace

CommandObject_PickList::CommandObject_PickList() : FlowCommand("CommandObject_PickList", kPickListStateClassID) {}

CommandObject_PickList::CommandObject_PickList(EvaluationEnvironment* environment, const IntValueMap& nodeKeyMap)
    : FlowCommand("CommandObject_PickList", kPickListStateClassID, environment)
{
    storeActingPlayer(environment);
    storeOriginCard(environment);
    for (const auto& [nodeKey, returnKey] : kPickListParameters)
        storeValue(returnKey, findNodeValue(nodeKeyMap, nodeKey));
}
