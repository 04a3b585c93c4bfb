#pragma once

#include "common/state/drawcardstate.h"

#include <cstdint>
#include <string>

// The draw of one card in a match of the game. Its stream carries the
// engine's; a stream that does not read is refused.
class VXDrawCardState : public DrawCardState
{
public:
    static constexpr int32_t kClassID = 20016;

    VXDrawCardState();
    explicit VXDrawCardState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXDrawCardState"; }
};
