#include "common/command/commandobject_reveal.h"

#include "common/rules/returnvaluemap.h"

#include <cstdint>
#include <utility>

namespace {

// The node keys a reveal copies before the forced flag, and those after it,
// each with the key the reveal state reads it under. The node keys are given
// by number: their header cannot share a unit with the action's keys.
constexpr std::pair<int32_t, int32_t> kRevealKeysBeforeForce[] = {
    {23, kMultiActionPhaseDialogTextReturn}, // the target text
    {25, kGetTargetsReturn},
    {22, kNumShownReturn}, // the number of actions
    {24, kRandomReturn},
    {27, kShowAllReturn},
    {38, kUntilReturn},
    {39, kDrawPositionReturn},
};
constexpr std::pair<int32_t, int32_t> kRevealKeysAfterForce[] = {
    {40, kRevealIDReturn},
    {41, kNoCloseOnButtonReturn},
    {42, kNoAutoActionReturn},
    {43, kNotClosableReturn},
};

} // namespace

CommandObject_Reveal::CommandObject_Reveal(const ValueData& validTargets, int32_t playArea,
    const ValueData& dialogText, EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_Reveal", kRevealStateClassID, environment)
{
    storePlayArea(playArea, environment);
    storeValue(kMultiActionPhaseDialogTextReturn, &dialogText);
    storeValue(kValidTargetsReturn, &validTargets);
    storeForce(environment);
}

CommandObject_Reveal::CommandObject_Reveal(int32_t playArea, const IntValueMap& nodeKeys,
    EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_Reveal", kRevealStateClassID, environment)
{
    // The origin card is taken from the command's environment when asked.
    mOriginatingCard = nullptr;
    storePlayArea(playArea, environment);
    for (const auto& [nodeKey, returnKey] : kRevealKeysBeforeForce)
        storeValue(returnKey, findNodeValue(nodeKeys, nodeKey));
    storeForce(environment);
    for (const auto& [nodeKey, returnKey] : kRevealKeysAfterForce)
        storeValue(returnKey, findNodeValue(nodeKeys, nodeKey));
}

void CommandObject_Reveal::storePlayArea(int32_t playArea, EvaluationEnvironment* environment)
{
    storeActingPlayer(environment);
    mReturnValueMap->setIntegerValue(kPlayAreaReturn, playArea);
}
