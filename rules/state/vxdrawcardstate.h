#pragma once

#include "common/state/drawcardstate.h"

#include <cstdint>
#include <string>

// The draw of cards in a match of the game. A pass marks a hand that is full
// (20143) or a deck that is empty (20144), and every seat is told of it. Its
// stream carries the engine's; a stream that does not read is refused.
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

    static constexpr int32_t kHandFullPassEvent = 20143;
    static constexpr int32_t kDeckEmptyPassEvent = 20144;

    int32_t getNoDrawEvent(bool limited) override;
    // The drawing player reads that he passes, every other player and
    // observer that he does.
    void showNoDrawMessage(int32_t event) override;
};
