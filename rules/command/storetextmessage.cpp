/*
 * Builds the text for a message id and its parameters and hands it to a newly allocated text
 * message command, which the caller receives.
 */
#include "rules/command/storetextmessage.h"

#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/message.h"

CommandObject* storeTextMessage(int32_t messageID, MessageParameterList& parameters, EvaluationEnvironment* environment,
                                int32_t targetClass)
{
    Message message;
    message.setMessageID(messageID);
    return new CommandObject_EmitTextMessage(message.getText(parameters), targetClass, parameters, environment);
}
