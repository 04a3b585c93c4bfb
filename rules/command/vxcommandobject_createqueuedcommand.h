#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Creates a queued order of a class for the acting player.
class VXCommandObject_CreateQueuedCommand : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20093;

    VXCommandObject_CreateQueuedCommand();
    explicit VXCommandObject_CreateQueuedCommand(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_CreateQueuedCommand"; }

    const ValueData& getParameters() const { return mParameters; }
    void setParameters(const ValueData& parameters);
    int32_t getQueuedClassID() const { return mQueuedClassID; }
    void setQueuedClassID(int32_t queuedClassID) { mQueuedClassID = queuedClassID; }

    // Puts a new order of the class, with a copy of the parameters and the
    // acting player (0 without one), on the current turn's scripted orders.
    // A class that is no queued order is refused; one the component factory
    // does not know stops with its fatal error.
    bool doCommand(CommandResult& result) override;
    // The order stays on the turn's list.
    bool undoCommand() override { return true; }

private:
    ValueData mParameters;
    int32_t mQueuedClassID = 0;
};
