#pragma once

#include "common/messages/messageparameters.h"

#include <cstdint>

class CommandObject;
class EvaluationEnvironment;

// A text message that every player reads in the third person: the message
// store's text of the id with the parameters, built from the environment.
CommandObject* storeTextMessage(int32_t messageID, MessageParameterList& parameters, EvaluationEnvironment* environment);
