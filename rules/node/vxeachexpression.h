#pragma once

#include "common/node/eachexpression.h"

#include <cstdint>
#include <string>

// Evaluates its operand for every card of a pile, the game's named piles among them.
// Its stream is the engine node's, under this class's id and version.
class VXEachExpression : public EachExpression
{
public:
    static constexpr int32_t kClassID = 20061;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXEachExpression"; }

    // The game's named piles; any other code is the engine's.
    void getCardList(CardList& cards, EvaluationEnvironment* environment) override;
};
