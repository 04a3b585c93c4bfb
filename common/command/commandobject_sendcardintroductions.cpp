/*
 * Builds a flow command with 0 as its state class id, storing the acting player and then the given
 * value under kValueKey.
 */
#include "common/command/commandobject_sendcardintroductions.h"

CommandObject_SendCardIntroductions::CommandObject_SendCardIntroductions()
    : FlowCommand("CommandObject_SendCardIntroductions", 0)
{
}

CommandObject_SendCardIntroductions::CommandObject_SendCardIntroductions(const ValueData* value,
                                                                         EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_SendCardIntroductions", 0, environment)
{
    storeActingPlayer(environment);
    storeValue(kValueKey, value);
}
