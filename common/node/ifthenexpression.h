#pragma once

#include "common/node/expression.h"

#include <memory>

// A conditional: the LHS is the condition, the RHS the then-branch and an
// owned node of its own the else-branch. Evaluating all the effects runs both
// branches. A missing branch fails where it is taken.
class IfThenExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 28;

    int32_t getClassID() const override { return kClassID; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "IfThenExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Takes ownership of the branch; one held before is deleted.
    void setElseBranch(ExpressionTreeNode* elseBranch);
    ExpressionTreeNode* getElseBranch() const { return mElseBranch.get(); }

private:
    bool evaluateElse(ValueData& value, EvaluationEnvironment* environment) const;

    std::unique_ptr<ExpressionTreeNode> mElseBranch;
};
