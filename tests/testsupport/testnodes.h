#pragma once

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Leaves for the trees of operator tests: they write no trace lines of their
// own, so a test sees exactly the lines of the node under test.

// Answers a fixed value and outcome; a failing leaf writes nothing. Counts
// how often it was evaluated.
class ConstantTestNode : public ExpressionTreeNode
{
public:
    ConstantTestNode(const ValueData& value, bool succeeds = true) : mValue(value), mSucceeds(succeeds) {}

    static ConstantTestNode* integer(int32_t number)
    {
        ValueData value;
        value.setInteger(number);
        return new ConstantTestNode(value);
    }
    static ConstantTestNode* text(const std::string& text)
    {
        ValueData value;
        value.setString(text);
        return new ConstantTestNode(value);
    }
    static ConstantTestNode* boolean(bool flag)
    {
        ValueData value;
        value.setBoolean(flag);
        return new ConstantTestNode(value);
    }
    static ConstantTestNode* failing()
    {
        ValueData value;
        value.setInteger(99);
        return new ConstantTestNode(value, false);
    }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        ++mEvaluations;
        if (mSucceeds)
            result.copyFrom(mValue);
        return mSucceeds;
    }

    ValueData mValue;
    bool mSucceeds = true;
    int mEvaluations = 0;
};

// Evaluates to the element id of the environment's target.
class TargetIDTestNode : public ExpressionTreeNode
{
public:
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const PlayElement* target = environment->getTarget();
        result.setInteger(target ? target->getElementID() : 0);
        return true;
    }
};

// Keeps the candidates it accepts and adds its own cards to the
// environment's target-2 list; matches when it kept any.
class FilterTestNode : public ExpressionTreeNode
{
public:
    FilterTestNode(CardList accepted, CardList target2 = {}) : mAccepted(accepted), mTarget2(target2) {}

    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        std::erase_if(targets, [this](Card* card) {
            return std::find(mAccepted.begin(), mAccepted.end(), card) == mAccepted.end();
        });
        CardList& target2 = environment->getTarget2CardList();
        target2.insert(target2.end(), mTarget2.begin(), mTarget2.end());
        return !targets.empty();
    }

    CardList mAccepted;
    CardList mTarget2;
};
