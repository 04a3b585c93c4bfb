#pragma once

#include "common/node/querynode.h"

#include <memory>

// A node of two operands, each a node of its own that the expression owns;
// either may be missing, and a missing operand fails to evaluate.
class Expression : public QueryNode
{
public:
    static constexpr int32_t kClassID = 25;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Expression"; }

    // Narrowing targets is an error in the rule data unless the concrete
    // expression can do it.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Take ownership of the operand; one held before is deleted.
    void setLHS(ExpressionTreeNode* lhs);
    void setRHS(ExpressionTreeNode* rhs);
    ExpressionTreeNode* getLHS() const { return mLHS.get(); }
    ExpressionTreeNode* getRHS() const { return mRHS.get(); }

protected:
    bool evaluateLHS(ValueData& value, EvaluationEnvironment* environment) const;
    bool evaluateRHS(ValueData& value, EvaluationEnvironment* environment) const;
    bool lhsValidTargets(CardList& targets, EvaluationEnvironment* environment) const;
    bool rhsValidTargets(CardList& targets, EvaluationEnvironment* environment) const;
    // Evaluates both operands into fresh values; false when either fails or
    // holds no integer. With lhsTypeFirst a non-integer LHS fails before the
    // RHS is evaluated.
    bool evaluateIntegers(int32_t& lhs, int32_t& rhs, EvaluationEnvironment* environment,
                          bool lhsTypeFirst = false) const;

private:
    std::unique_ptr<ExpressionTreeNode> mLHS;
    std::unique_ptr<ExpressionTreeNode> mRHS;
};
