#pragma once

#include "common/game/playelement.h"

#include <cstdint>
#include <memory>
#include <string>

class BinaryStream;
class Card;
class EvaluationEnvironment;
class ExpressionTreeNode;

// A rule's ban on actions: while enabled, the game refuses every action for
// which the filter's expression matches. The filter works only while the
// card that installed it is in play, unless it was installed by force.
class ValidActionFilter : public PlayElement
{
public:
    static constexpr int32_t kClassID = 213;

    ValidActionFilter();
    ~ValidActionFilter() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ValidActionFilter"; }

    // Takes the expression, which stays its owner's, and enables the filter.
    bool setup(ExpressionTreeNode* expressionTree, Card* originCard);
    void enable() { mEnabled = true; }
    void disable() { mEnabled = false; }
    bool isEnabled() const { return mEnabled; }
    ExpressionTreeNode* getExpressionTree() const { return mExpressionTree; }
    void setCheckActive(bool checkActive) { mCheckActive = checkActive; }

    // True when the action asked about is blocked: the expression evaluates,
    // with the origin card as the environment's dynamic card, to anything but
    // the boolean false. A filter without an expression blocks nothing. The
    // two integers are not used.
    bool evaluateFilter(EvaluationEnvironment* environment, int32_t first, int32_t second);

private:
    ExpressionTreeNode* mExpressionTree = nullptr;
    bool mEnabled = false;
    Card* mOriginCard = nullptr;
    bool mCheckActive = true;
    // A tree read back from an archive has no other owner.
    std::unique_ptr<ExpressionTreeNode> mRestoredExpressionTree;
};
