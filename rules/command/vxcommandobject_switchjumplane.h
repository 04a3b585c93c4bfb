#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Turns a one-way jump lane round: its direction and its entry in the lane map.
class VXCommandObject_SwitchJumpLane : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20099;

    VXCommandObject_SwitchJumpLane();
    explicit VXCommandObject_SwitchJumpLane(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_SwitchJumpLane"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    // The lane's two end nodes, in either order.
    void setNodes(int32_t nodeA, int32_t nodeB)
    {
        mNodeA = nodeA;
        mNodeB = nodeB;
    }
    int32_t getNodeA() const { return mNodeA; }
    int32_t getNodeB() const { return mNodeB; }

private:
    int32_t mNodeA = 0;
    int32_t mNodeB = 0;
};
