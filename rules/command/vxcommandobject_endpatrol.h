/*
 * Declares the command that takes the patrol off the fleet given by the environment's target,
 * directly or through one of its units. It keeps no fields, so the environment must name the
 * target before doCommand runs.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Ends the patrol of a fleet.
class VXCommandObject_EndPatrol : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20104;

    VXCommandObject_EndPatrol();
    explicit VXCommandObject_EndPatrol(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_EndPatrol"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
};
