#pragma once

#include "common/all/valuedata.h"
#include "common/node/expressiontreenode.h"

#include <cstdint>

class Card;
class PlayElement;

// The leaf of most rules: a constant, the attribute of a card, a random
// number, a number the player picked or a named option of the match. A
// constant that holds an expression is replaced by the expression's outcome
// the first time the node is evaluated.
class ValueNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 40;

    // The special kinds of value node.
    enum NodeProperty : int32_t {
        kCustomNumberNodeProperty = 52,
        kCustomNumber2NodeProperty = 53,
        kRandomNodeProperty = 24,
        kFalseNodeProperty = 66,
        kTrueNodeProperty = 67,
        kCostResponseNodeProperty = 68,
        kMultiActionNumNodeProperty = 69,
        kGameOptionNodeProperty = 80,
        kGameOptionCardNodeProperty = 81,
    };

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ValueNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Only the false node narrows: it matches no target.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // The integer attribute of the card the play area names; false when the
    // source is no card.
    virtual bool getProperty(EvaluationEnvironment* environment, ValueData& value);
    // The element the play area names; for a code of no pile or card of its
    // own, the game's play area for the code or else the node target's card.
    virtual PlayElement* getPropertySource(EvaluationEnvironment* environment);
    // The card of the node-target code; the game layer's codes also name
    // elements that are no cards, such as a hand pile.
    virtual PlayElement* getTarget(int32_t code, EvaluationEnvironment* environment);

    const ValueData& getValue() const { return mValue; }
    void setValue(const ValueData& value) { mValue.copyFrom(value); }
    int32_t getPropertyKey() const { return mProperty; }
    void setProperty(int32_t property) { mProperty = property; }
    int32_t getPlayArea() const { return mPlayArea; }
    void setPlayArea(int32_t playArea) { mPlayArea = playArea; }
    int32_t getNodeProperty() const { return mNodeProperty; }
    void setNodeProperty(int32_t nodeProperty) { mNodeProperty = nodeProperty; }
    int32_t getNodeTarget() const { return mNodeTarget; }
    void setNodeTarget(int32_t nodeTarget) { mNodeTarget = nodeTarget; }

private:
    bool evaluateRandom(ValueData& result, EvaluationEnvironment* environment);
    // Traces the look-up of the option that the value names; false, with the
    // result false, when the value is no name.
    bool readGameOption(ValueData& result, EvaluationEnvironment* environment);
    bool evaluateAttribute(ValueData& result, EvaluationEnvironment* environment);

    ValueData mValue;
    int32_t mProperty = 0;
    int32_t mPlayArea = 0;
    int32_t mNodeProperty = 0;
    int32_t mNodeTarget = 0;
};
