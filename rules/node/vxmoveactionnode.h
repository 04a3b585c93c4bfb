#pragma once

#include "common/node/moveactionnode.h"

#include <cstdint>
#include <string>

// Moves a card from one play area to another, the game's destinations among them.
// Its stream is the engine node's, under this class's id and version.
class VXMoveActionNode : public MoveActionNode
{
public:
    static constexpr int32_t kClassID = 20065;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXMoveActionNode"; }
};
