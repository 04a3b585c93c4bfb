#include "common/command/commandobject.h"

#include <utility>

CommandObject::CommandObject() : CommandObject("CommandObject") {}

CommandObject::CommandObject(std::string commandTypeName) : mCommandTypeName(std::move(commandTypeName)) {}

bool CommandObject::checkPreconditions(EvaluationEnvironment* environment)
{
    return true;
}
