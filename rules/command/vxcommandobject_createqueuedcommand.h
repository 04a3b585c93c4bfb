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

private:
    ValueData mParameters;
    int32_t mQueuedClassID = 0;
};
