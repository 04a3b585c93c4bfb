#pragma once

#include "common/node/targetquerynode.h"

#include <cstdint>
#include <string>

// Finds the cards that match a target query in the game's piles.
// Its stream is the engine node's, under this class's id and version.
class VXTargetQueryNode : public TargetQueryNode
{
public:
    static constexpr int32_t kClassID = 20066;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXTargetQueryNode"; }
};
