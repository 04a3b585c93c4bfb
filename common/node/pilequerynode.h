#pragma once

#include "common/node/querynode.h"

#include <cstdint>

class Player;

// Counts the cards of a pile, named by a node-target code, that meet every
// property of the query and compares the count with a value; as a target
// filter it yields the matching cards of the pile.
class PileQueryNode : public QueryNode
{
public:
    static constexpr int32_t kClassID = 76;

    // The comparison codes; the property query reads the same numbering.
    enum Comparison : int32_t {
        kEqualTo = 1,
        kLessThan = 2,
        kGreaterThan = 3,
        kNotEqualTo = 4,
        kLessThanOrEqualTo = 5,
        kGreaterThanOrEqualTo = 6,
        kCount = 7,
    };

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PileQueryNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Appends the cards of the pile; the revealed cards and the custom card
    // list replace the list's contents. The game layer answers its own codes
    // and hands the others on to this one.
    virtual void getCards(CardList& cards, EvaluationEnvironment* environment);

    int32_t getPile() const { return mPile; }
    void setPile(int32_t pile) { mPile = pile; }
    int32_t getComparison() const { return mComparison; }
    void setComparison(int32_t comparison) { mComparison = comparison; }
    const ValueData& getValue() const { return mValue; }
    void setValue(const ValueData& value);

private:
    // The acting player, else the owner of the origin card, which must exist.
    Player* pilePlayer(EvaluationEnvironment* environment) const;
    // Comparison 1: the count equals an integer, or a string asks for any card.
    bool countEquals(CardList& cards, EvaluationEnvironment* environment) const;
    // Comparisons 2 to 6 of the count with the integer of the value.
    bool compareCount(int32_t count, EvaluationEnvironment* environment) const;

    int32_t mPile = 0;
    int32_t mComparison = 0;
    ValueData mValue;
};
