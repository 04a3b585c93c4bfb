#pragma once

#include "common/all/valuedata.h"
#include "common/game/playelement.h"
#include "common/rules/evaluationenvironment.h"

#include <cstdint>
#include <string>

class Action;
class BinaryStream;
class Card;

enum AttributeModifierType : int32_t {
    kInvalidAttributeModifierType = 0,
    kStaticAttributeModifierType = 1,
    kDynamicAttributeModifierType = 2,
};

// A change that a rule makes to one attribute of a card without writing it
// into the card: the card lists its modifiers under the property key they act
// on and combines their values whenever the attribute is calculated. The
// calculator value is a number, or an expression that a static modifier
// evaluates once when it is set up and a dynamic one at every calculation.
// A modifier is itself an element of the match.
class AttributeModifier : public PlayElement
{
public:
    static constexpr int32_t kClassID = 169;

    AttributeModifier();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AttributeModifier"; }

    // Enters the environment's game and takes over the source card, the
    // action, the key and the calculator value; the action decides the type
    // (none is static), a modifier without action keeps the type it was
    // given. The creator gives the modifier its game first.
    virtual bool setup(Card* card, Action* action, int32_t key, const ValueData* calculatorValue,
                       EvaluationEnvironment* environment);
    // Whether the modifier is active, the value it contributes and whether its
    // last value changed.
    virtual bool calculate(EvaluationEnvironment* environment, int32_t& value, bool& changed);

    int32_t getPropertyKey() const { return mProperty; }
    void setModifierType(int32_t type) { mAttributeModifierType = type; }
    int32_t getLastValue() const { return mLastValue; }
    void setLastValue(int32_t value) { mLastValue = value; }
    void getCalculatorValue(ValueData& value) const { value.copyFrom(mCalculatorValue); }
    // The card that created the modifier; null when it is gone or no card.
    Card* getSourceCard() const;
    Action* getAction() const;

    // A disabled modifier yields nothing.
    void disable();
    void enable();
    bool isEnabled() const { return mEnabled; }
    // The last calculation produced a number other than 0.
    bool isModifying() const { return mModifying && mLastValue != 0; }

private:
    int32_t mCardID = 0;
    int32_t mActionID = 0;
    int32_t mProperty = 0;
    int32_t mAttributeModifierType = kInvalidAttributeModifierType;
    ValueData mCalculatorValue;
    int32_t mLastValue = 0;
    bool mEnabled = true;
    bool mModifying = true;
    // Archived with the modifier, bound to the modifier's game on writing.
    mutable EvaluationEnvironment mLastEnvironment;
    int32_t mStaticNumber = 0;
    bool mInheritedGameText = false;
};
