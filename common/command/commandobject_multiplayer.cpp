/*
 * Fills the return-value map for a command run once per player; the work itself is left to the
 * pushed state.
 */
#include "common/command/commandobject_multiplayer.h"

#include "common/rules/returnvaluemap.h"

CommandObject_MultiPlayer::CommandObject_MultiPlayer() : FlowCommand("CommandObject_MultiPlayer", 0) {}

CommandObject_MultiPlayer::CommandObject_MultiPlayer(const ValueData* commandObject, const ValueData* valueList,
                                                     EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_MultiPlayer", kMultiPlayerStateClassID, environment)
{
    storeActingPlayer(environment);
    // The kind goes under the same key that the multi-action command uses for its own.
    storeValue(kMultiActionCommandObjectReturn, commandObject);
    storeValue(kValueListReturn, valueList);
    storeForce(environment);
}
