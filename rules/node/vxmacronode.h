#pragma once

#include "common/node/macronode.h"

#include <cstdint>
#include <string>

// Answers one of the game's numbered conditions on the card a query tests.
// Its stream is the engine node's, under this class's id and version.
class VXMacroNode : public MacroNode
{
public:
    static constexpr int32_t kClassID = 20050;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXMacroNode"; }
};
