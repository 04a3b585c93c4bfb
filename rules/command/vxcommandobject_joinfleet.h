/*
 * Declares a command with no fields of its own: the unit and the wanted fleet are read from the
 * environment when doCommand runs, not stored here.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Puts a unit into a fleet.
class VXCommandObject_JoinFleet : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20091;

    VXCommandObject_JoinFleet();
    explicit VXCommandObject_JoinFleet(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_JoinFleet"; }
    bool doCommand(CommandResult& result) override;
    // Reports success but does not return the unit to its former fleet.
    bool undoCommand() override { return true; }
};
