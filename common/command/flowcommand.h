#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>

// What the commands that start a piece of interactive play share: they change
// nothing themselves, never expire, and name the state that does the work by
// its class id, handing it its parameters in their return-value map, which
// the response-handling state pushes with it. A flow command without fields
// of its own is stored as its header and the command part.
class FlowCommand : public CommandObject
{
public:
    bool doCommand(CommandResult& result) override { return false; }
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

protected:
    // For the component factory: pushes nothing until a stored command is
    // read.
    FlowCommand(const char* typeName, int32_t stateToPush);
    // Pushes the state, on behalf of the environment's origin card, with a
    // fresh, empty map.
    FlowCommand(const char* typeName, int32_t stateToPush, EvaluationEnvironment* environment);

    // The value under the key of a rule node's parameters, or null.
    static const ValueData* findNodeValue(const IntValueMap& nodeKeyMap, int32_t key);

    // Stores a copy of the value under the key; nothing when none is given.
    void storeValue(int32_t key, const ValueData* value);
    // The ids of the environment's acting player, origin card and current
    // action, each 0 without one.
    void storeActingPlayer(const EvaluationEnvironment* environment);
    void storeOriginCard(EvaluationEnvironment* environment);
    void storeCurrentAction(const EvaluationEnvironment* environment);
    // True under kForceReturn when the environment forces the play.
    void storeForce(const EvaluationEnvironment* environment);
};
