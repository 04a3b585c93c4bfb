#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Installs an action of the action store on the environment's target card,
// under the action's event and phase, in the card's and in the game's
// installed actions, on behalf of the origin card; undoing removes that one
// installation again.
class CommandObject_InstallAction : public CommandObject
{
public:
    static constexpr int32_t kClassID = 369;

    CommandObject_InstallAction() { mCommandTypeName = "CommandObject_InstallAction"; }
    CommandObject_InstallAction(int32_t actionID, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_InstallAction"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getActionID() const { return mActionID; }

private:
    int32_t mActionID = 0;
};
