#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Tells the standalone game's controller what to wait for.
class VXCommandObject_WaitFor : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20087;

    VXCommandObject_WaitFor();
    // The value must be an int-to-value map: key 0 is the kind of wait, the
    // whole map what is waited for.
    VXCommandObject_WaitFor(const ValueData& value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_WaitFor"; }

    // Hands the tutorial seat of a match this client runs alone the kind of
    // wait and the map; in any other match nothing waits.
    bool doCommand(CommandResult& result) override;

    const ValueData& getValue() const { return mValue; }

private:
    ValueData mValue;
};
