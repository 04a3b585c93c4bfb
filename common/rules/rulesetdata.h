#pragma once

#include "common/all/persistentcomponent.h"
#include "common/game/cardlist.h"

#include <cstdint>
#include <memory>

class EvaluationEnvironment;
class ExpressionTreeNode;
class ValueData;

// A named rule: the id under which the rule store keeps it and the root of its
// expression tree, which it owns. Evaluating the rule set evaluates the tree
// inside a trace level of its own.
class RuleSetData : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 5;

    RuleSetData();
    ~RuleSetData() override;
    RuleSetData(const RuleSetData&) = delete;
    RuleSetData& operator=(const RuleSetData&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "RuleSetData"; }

    // A rule set without a tree evaluates to false and has no valid targets.
    virtual bool evaluate(ValueData& result, EvaluationEnvironment* environment);
    // Switches the environment's rule trace on before the tree narrows the list.
    virtual bool getValidTargets(CardList& targets, EvaluationEnvironment* environment);
    // The rule set's own answer to a query it is not asked for: always false.
    virtual bool defaultQuery(ValueData& result, EvaluationEnvironment* environment);
    virtual int32_t getRuleSetID() const;
    virtual void setRuleSetID(int32_t ruleSetID);
    // Takes ownership of the tree. A tree held before is deleted: the rule set
    // is its only owner, so a replaced tree would otherwise be lost.
    virtual void setExpressionTree(ExpressionTreeNode* expressionTree);
    virtual ExpressionTreeNode* getExpressionTree() const;

private:
    int32_t mRuleSetID = 0;
    std::unique_ptr<ExpressionTreeNode> mExpressionTree;
};
