/*
 * Fills the flow command's stored values for the target choice: the acting player, origin card and
 * current action come from the environment, the valid targets and dialog text from the rule, each
 * under its return key.
 */
#include "common/command/commandobject_gettarget.h"

#include "common/rules/returnvaluemap.h"

CommandObject_GetTarget::CommandObject_GetTarget() : FlowCommand("CommandObject_GetTarget", 0) {}

CommandObject_GetTarget::CommandObject_GetTarget(const ValueData* validTargets, const ValueData* dialogText,
                                                 EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_GetTarget", kGetTargetStateClassID, environment)
{
    storeActingPlayer(environment);
    storeOriginCard(environment);
    storeCurrentAction(environment);
    storeValue(kValidTargetsReturn, validTargets);
    storeValue(kMultiActionPhaseDialogTextReturn, dialogText);
}
