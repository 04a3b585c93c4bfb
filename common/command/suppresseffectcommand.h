#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <string>

// What the commands that add and remove a suppress-effect id share: the id,
// resolved when the command is built, and the element it acts on.
class SuppressEffectCommand : public CommandObject
{
public:
    explicit SuppressEffectCommand(const std::string& typeName) { mCommandTypeName = typeName; }
    // Acts on the environment's target, or on the origin card unless
    // useTarget; the id is resolved in the environment.
    SuppressEffectCommand(const std::string& typeName, bool useTarget, const ValueData& effect,
                          EvaluationEnvironment* environment);

    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    const ValueData& getSuppressEffect() const { return mSuppressEffect; }

protected:
    // Reads what a stream of the version holds after the id; none by
    // default.
    virtual bool readFieldsAfterEffect(BinaryStream& stream, int32_t version) { return true; }

    ValueData mSuppressEffect;
};
