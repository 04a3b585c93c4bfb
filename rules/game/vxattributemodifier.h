#pragma once

#include "common/all/valuedata.h"
#include "common/game/attributemodifier.h"

#include <cstdint>
#include <string>

// The game's attribute modifier: the platform's modifier with the second
// value of the game's modify-property effect, kept unevaluated and stored
// with the modifier. A modifier set up without one keeps the default value
// (false), not an invalid one: a value without type cannot be archived, and
// the save of every game holding such a modifier (take-control, tech, home
// planet) would fail.
class VXAttributeModifier : public AttributeModifier
{
public:
    static constexpr int32_t kClassID = 20058;

    VXAttributeModifier() = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXAttributeModifier"; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool reconstructComponentFromData(BinaryStream& stream) override;

    using AttributeModifier::setup;
    // As the platform's setup, keeping a copy of the secondary value when
    // one is given.
    bool setup(Card* card, Action* action, int32_t key, const ValueData* calculatorValue,
               const ValueData* secondaryValue, EvaluationEnvironment* environment);
    bool calculate(EvaluationEnvironment* environment, int32_t& value, bool& changed) override;

    const ValueData& getSecondaryValue() const { return mSecondaryValue; }

private:
    ValueData mSecondaryValue;
};
