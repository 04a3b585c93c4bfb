#pragma once

#include "common/node/expressiontreenode.h"

// A node that matches cards against a second key map, of properties.
class QueryNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 41;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueryNode"; }

    // A plain query evaluates to nothing and matches no target.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    IntValueMap& getPropKeyMap() { return mPropKeyValueMap; }
    // The value stored under the property key, still owned by the node, or null.
    ValueData* getPropValue(int32_t key);
    // Stores a copy of the value under the property key, replacing the earlier one.
    void setPropValue(int32_t key, const ValueData& value);

protected:
    // Matching cards against properties: the game keeps of the cards those
    // that meet the property, the matches replacing the cards. The value is
    // compared as given, or copied and resolved first (a rule evaluated to
    // its result).
    static void matchProperty(CardList& cards, int32_t key, const ValueData& resolvedValue,
                              EvaluationEnvironment* environment);
    static void filterByProperty(CardList& cards, int32_t key, const ValueData& value,
                                 EvaluationEnvironment* environment);
    static ValueData resolvedCopy(const ValueData& value, EvaluationEnvironment* environment);
    // Every property in key order, the first one skipped when asked; with
    // countTracing each filter is preceded by "Examining %d cards.".
    void filterByProperties(CardList& cards, EvaluationEnvironment* environment, bool skipFirst,
                            bool countTracing) const;

    IntValueMap mPropKeyValueMap;
};
