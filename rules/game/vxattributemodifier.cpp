/*
 * Adds a second, unevaluated value to the platform's modifier and otherwise leaves the work to the
 * base class. setup keeps the value, and the two archive methods write and read it after the base
 * class's data.
 */
#include "rules/game/vxattributemodifier.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/rules/evaluationenvironment.h"

bool VXAttributeModifier::setup(Card* card, Action* action, int32_t key, const ValueData* calculatorValue,
                                const ValueData* secondaryValue, EvaluationEnvironment* environment)
{
    // The environment must not be null here, unlike in calculate.
    environment->trace("VXAttributeModifier::setup");
    // Without a secondary value the member keeps what it held.
    if (secondaryValue)
        mSecondaryValue.copyFrom(*secondaryValue);
    return AttributeModifier::setup(card, action, key, calculatorValue, environment);
}

bool VXAttributeModifier::calculate(EvaluationEnvironment* environment, int32_t& value, bool& changed)
{
    if (environment)
        environment->trace("VXAttributeModifier::updateValue");
    // Both results start from a known state before the base class works on them.
    value = 0;
    changed = false;
    return AttributeModifier::calculate(environment, value, changed);
}

BinaryStream& VXAttributeModifier::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    AttributeModifier::convertComponentToData(stream);
    mSecondaryValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXAttributeModifier::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The reads follow the order of the writes in convertComponentToData, so a change to one
    // method needs the same change in the other.
    hv_require_read(readHeader(stream, version));
    hv_require_read(AttributeModifier::reconstructComponentFromData(stream));
    hv_require_read(mSecondaryValue.reconstructComponentFromData(stream));
    return endReading(stream);
}
