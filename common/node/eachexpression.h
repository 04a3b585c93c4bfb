#pragma once

#include "common/node/pileexpression.h"

// Runs the LHS body once for every card of the pile, the card being the
// environment's target (and the game option "target1") for its run; a
// player's holder card is also the selected player. The target and the
// selected player are put back afterwards. Each run counts against the
// evaluation's LoopBudget.
class EachExpression : public PileExpression
{
public:
    static constexpr int32_t kClassID = 35;

    int32_t getClassID() const override { return kClassID; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "EachExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;

    // Stored with the node; no evaluation reads it.
    int32_t getCardListTarget() const { return mCardListTarget; }
    void setCardListTarget(int32_t cardListTarget) { mCardListTarget = cardListTarget; }

protected:
    const char* traceName() const override { return "Each"; }
    const char* lowerTraceName() const override { return "each"; }
    // The cards of the game's node target of the code.
    void getOtherCardList(CardList& cards, EvaluationEnvironment* environment) override;

private:
    void runBodyFor(Card* card, ValueData& result, EvaluationEnvironment* environment);

    int32_t mCardListTarget = 0;
};
