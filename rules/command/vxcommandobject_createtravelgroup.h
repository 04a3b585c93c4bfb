/*
 * Declares a command that keeps no fields of its own: the fleet comes from its environment's
 * second target and the destination from its target.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Turns a fleet at a star system into a travel group on a jump lane.
class VXCommandObject_CreateTravelGroup : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20030;

    VXCommandObject_CreateTravelGroup();
    explicit VXCommandObject_CreateTravelGroup(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_CreateTravelGroup"; }
    // Returns false, with nothing created, when the fleet has no ship, its jump factor is below 1
    // or no lane is found.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
};
