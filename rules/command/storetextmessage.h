#pragma once

#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/messageparameters.h"

#include <cstdint>

class CommandObject;
class EvaluationEnvironment;

// A text message of the message store's text of the id with the parameters,
// built from the environment, for the readers of the target class.
CommandObject* storeTextMessage(int32_t messageID, MessageParameterList& parameters, EvaluationEnvironment* environment,
                                int32_t targetClass = CommandObject_EmitTextMessage::kEverybodyReadsThirdPerson);
