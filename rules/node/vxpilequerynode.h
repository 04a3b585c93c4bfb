#pragma once

#include "common/node/pilequerynode.h"

#include <cstdint>
#include <string>

// Counts the cards of a pile, the game's named piles among them.
// Its stream is the engine node's, under this class's id and version.
class VXPileQueryNode : public PileQueryNode
{
public:
    static constexpr int32_t kClassID = 20062;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXPileQueryNode"; }
};
