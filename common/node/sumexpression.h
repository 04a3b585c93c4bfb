#pragma once

#include "common/node/pileexpression.h"

// The total of one attribute over the cards of the pile, each card being the
// environment's target while its value is taken; the target is put back
// afterwards. Neither operand is evaluated.
class SumExpression : public PileExpression
{
public:
    static constexpr int32_t kClassID = 368;

    int32_t getClassID() const override { return kClassID; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SumExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;

    int32_t getKey() const { return mKey; }
    void setKey(int32_t key) { mKey = key; }

protected:
    const char* traceName() const override { return "Sum"; }
    const char* lowerTraceName() const override { return "sum"; }
    // A code outside the shared table sums no cards.
    void getOtherCardList(CardList& cards, EvaluationEnvironment* environment) override {}

private:
    int32_t mKey = 0;
};
