#pragma once

#include "common/node/valuenode.h"

#include <cstdint>
#include <string>

// Yields a value: a property of a game target, the game's counts and sums.
// Its stream is the engine node's, under this class's id and version.
class VXValueNode : public ValueNode
{
public:
    static constexpr int32_t kClassID = 20048;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXValueNode"; }
};
