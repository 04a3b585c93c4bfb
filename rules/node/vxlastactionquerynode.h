#pragma once

#include "common/node/lastactionquerynode.h"

#include <cstdint>
#include <string>

// Tests the last action or event, the game's events among them.
// Its stream is the engine node's, under this class's id and version.
class VXLastActionQueryNode : public LastActionQueryNode
{
public:
    static constexpr int32_t kClassID = 20060;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXLastActionQueryNode"; }
};
