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

    // Attaches the card, or takes it out of its fleet, moves it and announces
    // the move with a dummy event; false, building nothing, when the card or
    // the destination is missing.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Targets 3 and 4, the black hole (20063) and the origin card's location
    // (20163) besides the engine's codes.
    PlayElement* getPlayArea(int32_t code, EvaluationEnvironment* environment) override;
};
