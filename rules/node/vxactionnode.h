#pragma once

#include "common/node/actionnode.h"

#include <cstdint>
#include <string>

// Carries out a card effect on a node target, with the game's targets and action keywords.
// Its stream is the engine node's, under this class's id and version.
class VXActionNode : public ActionNode
{
public:
    static constexpr int32_t kClassID = 20047;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXActionNode"; }
};
