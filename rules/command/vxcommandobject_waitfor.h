#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Tells the standalone game's controller what to wait for.
// It changes nothing in the game, so undoing it does nothing.
class VXCommandObject_WaitFor : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20087;

    VXCommandObject_WaitFor();
    explicit VXCommandObject_WaitFor(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_WaitFor"; }

    // Only a tutorial seat waits; no controller has one yet.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    const ValueData& getValue() const { return mValue; }
    void setValue(const ValueData& value);

private:
    ValueData mValue;
};
