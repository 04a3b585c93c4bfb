/*
 * Declares the command that keeps a patrol path from the time it is set or loaded until doCommand
 * hands it to a fleet.
 */
#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Gives a fleet a patrol path.
class VXCommandObject_SetPatrolPath : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20103;

    VXCommandObject_SetPatrolPath();
    explicit VXCommandObject_SetPatrolPath(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_SetPatrolPath"; }
    bool doCommand(CommandResult& result) override;
    // Succeeds without taking the path off the fleet again.
    bool undoCommand() override { return true; }

    const ValueData& getPatrolPath() const { return mPatrolPath; }
    // Fills the command's own value from the given one, which is left as it was.
    void setPatrolPath(const ValueData& patrolPath);

private:
    // Held by value and streamed whole, directly after the base command's data.
    ValueData mPatrolPath;
};
