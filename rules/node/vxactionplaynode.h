#pragma once

#include "common/node/actionplaynode.h"

#include <cstdint>
#include <string>

// Plays the card under the environment's target as a card play.
// Its stream is the engine node's, under this class's id and version.
class VXActionPlayNode : public ActionPlayNode
{
public:
    static constexpr int32_t kClassID = 20082;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXActionPlayNode"; }

    // The engine's play container inside a level of this node's own.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Plays the target card with its first play action through the game's
    // card-play state, costs, preconditions and dependency waived; a card
    // this side does not know yet that another seat plays builds nothing.
    bool playTarget(EvaluationEnvironment* environment) override;

    // The card-play state the play pushes.
    static constexpr int32_t kActionPlayedStateClassID = 20014;
};
