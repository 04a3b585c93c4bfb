#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Has the clone state copy the originating card for the acting player; the
// command is kept for its duration and undoing it takes the copy out of the
// game again.
class CommandObject_Clone : public CommandObject
{
public:
    static constexpr int32_t kClassID = 315;
    static constexpr int32_t kStateClassID = 317;

    CommandObject_Clone() { mCommandTypeName = "CommandObject_Clone"; }
    // Fills the state's map with the acting player, the originating card and
    // the command itself.
    explicit CommandObject_Clone(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Clone"; }

    bool doCommand(CommandResult& result) override { return true; }
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    // The clone state names the copy it made.
    void setCloneCardID(int32_t elementID) { mCloneCardID = elementID; }
    int32_t getCloneCardID() const { return mCloneCardID; }

private:
    int32_t mCloneCardID = 0;
};
