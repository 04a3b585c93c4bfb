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
    // The pile codes this class answers besides the shared game piles.
    static constexpr int32_t kTarget3Pile = 58;
    static constexpr int32_t kTarget4Pile = 59;
    static constexpr int32_t kQueryIteratorPile = 60;
    static constexpr int32_t kMacroTargetPile = 64;
    static constexpr int32_t kQueryIteratorContentsPile = 20166;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXPileQueryNode"; }

    // The game's named piles and the targets 3 and 4, the query iterator and
    // the macro target; any other code is the engine's.
    void getCards(CardList& cards, EvaluationEnvironment* environment) override;
};
