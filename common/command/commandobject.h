#pragma once

#include "common/game/playelement.h"

#include <string>

class EvaluationEnvironment;

// The undoable unit of game effect that rule evaluation builds. A command is
// a play element of its game, so environments and states refer to it by its
// element id.
class CommandObject : public PlayElement
{
public:
    CommandObject();

    // Whether the command may run now in the environment; a plain command
    // always may.
    virtual bool checkPreconditions(EvaluationEnvironment* environment);

    // The concrete class's name, for logs and the rule trace.
    const std::string& getCommandTypeName() const { return mCommandTypeName; }

protected:
    // Every concrete command names itself.
    explicit CommandObject(std::string commandTypeName);

private:
    std::string mCommandTypeName;
};
