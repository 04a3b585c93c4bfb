#pragma once

#include "common/node/querynode.h"

#include <cstdint>

// Tests a property of the game situation rather than of a card: the turn's
// phase or event, a value of the node, whether the current action is a play
// action of its card; compares it with a value. Whether the acting player may
// draw, whether no card of a kind was played in the phase and whether the
// acting player owns a target it answers directly. The property map is
// carried but not read.
class QueryPropertiesNode : public QueryNode
{
public:
    static constexpr int32_t kClassID = 43;

    // The properties read.
    enum Property : int32_t {
        kPhaseProperty = 1,
        kSpecificPhaseProperty = 2,
        kEventProperty = 3,
        kPileCompareProperty = 4,
        kPlayActionProperty = 5,
        kCanDrawProperty = 6,
        kNoCardOfTypePlayedProperty = 7,
        kOwnsTargetProperty = 8,
    };
    // The node key whose integer the pile-compare property reads.
    static constexpr int32_t kPileCompareNodeKey = 51;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueryPropertiesNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Narrows nothing.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    int32_t getProperty() const { return mProperty; }
    void setProperty(int32_t property) { mProperty = property; }
    int32_t getComparison() const { return mComparison; }
    void setComparison(int32_t comparison) { mComparison = comparison; }
    const ValueData& getValue() const { return mValue; }
    void setValue(const ValueData& value) { mValue.copyFrom(value); }

private:
    // The property's value for the comparison; false when the property
    // answers directly, its answer then in answer and result.
    bool readProperty(int32_t& property, bool& answer, ValueData& result, EvaluationEnvironment* environment);
    bool answerCanDraw(ValueData& result, EvaluationEnvironment* environment) const;
    bool answerNoCardOfTypePlayed(ValueData& result, EvaluationEnvironment* environment) const;
    // False when the value names no target, the property then being 0.
    bool answerOwnsTarget(bool& answer, ValueData& result, EvaluationEnvironment* environment) const;
    bool compare(int32_t property, ValueData& result, EvaluationEnvironment* environment) const;

    int32_t mProperty = 0;
    int32_t mComparison = 0;
    ValueData mValue;
};
