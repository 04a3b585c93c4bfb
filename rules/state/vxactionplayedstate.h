#pragma once

#include "common/state/actionplayedstate.h"

class Card;

#include <cstdint>
#include <string>

// The play of one card action in a match of the game. Its stream carries the
// engine's and the origin card's id; a stream that does not read is refused.
class VXActionPlayedState : public ActionPlayedState
{
public:
    static constexpr int32_t kClassID = 20014;

    VXActionPlayedState();
    explicit VXActionPlayedState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXActionPlayedState"; }

    // A refused play returns the card to its player's hand: its player reads
    // that he tries to deploy it, everyone else that he does, the "blocked"
    // sound plays and the board shows the card.
    void moveCardBackToOrigin(Card* card) override;

    int32_t getOriginCardID() const { return mOriginCardID; }
    void setOriginCardID(int32_t originCardID) { mOriginCardID = originCardID; }

protected:
    VXActionPlayedState(const char* className);
    VXActionPlayedState(StateMachine* machine, const char* className);

private:
    int32_t mOriginCardID = 0;
};
