/*
 * Gathers the values that the alternate multi-action state works with; no step of the action is
 * run here. The full constructor stores player, origin card and current action from the
 * environment, then the caller's four values under their keys.
 */
#include "common/command/commandobject_alternatemultiaction.h"

#include "common/rules/returnvaluemap.h"

// Names the state but stores no values for it.
CommandObject_AlternateMultiAction::CommandObject_AlternateMultiAction()
    : FlowCommand("CommandObject_AlternateMultiAction", kAlternateMultiActionStateClassID)
{
}

CommandObject_AlternateMultiAction::CommandObject_AlternateMultiAction(const ValueData* commandObject,
                                                                       const ValueData* validTargets,
                                                                       const ValueData* dialogText,
                                                                       const ValueData* textMessage,
                                                                       EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_AlternateMultiAction", kAlternateMultiActionStateClassID, environment)
{
    storeActingPlayer(environment);
    storeOriginCard(environment);
    storeCurrentAction(environment);
    storeValue(kMultiActionCommandObjectReturn, commandObject);
    storeValue(kMultiActionTargetsReturn, validTargets);
    storeValue(kMultiActionPhaseDialogTextReturn, dialogText);
    // The text message is kept under the second dialog text key, so that is where to look for it.
    storeValue(kMultiActionPhaseDialogText2Return, textMessage);
    storeForce(environment);
}
