/*
 * Declares a command with no fields of its own; the unit to detach is the environment's origin
 * card, looked up when doCommand runs.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Takes a unit out of its fleet.
class VXCommandObject_RemoveFromFleet : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20073;

    VXCommandObject_RemoveFromFleet();
    explicit VXCommandObject_RemoveFromFleet(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_RemoveFromFleet"; }
    bool doCommand(CommandResult& result) override;
    // Reports success but does not put the unit back into the fleet it left.
    bool undoCommand() override { return true; }
};
