#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class ValidAttrModFilter;

// Puts a new attribute-modifier filter on the environment's target card: an
// expression that decides which cards the modifiers of one property key apply
// to. Undoing removes every filter that the origin card put on the card, not
// only this command's. A stream of version 3, written by earlier builds, also
// holds the ids of the filters the command added; the read drops them.
class CommandObject_AddAttrModFilter : public CommandObject
{
public:
    static constexpr int32_t kClassID = 219;

    CommandObject_AddAttrModFilter() { mCommandTypeName = "CommandObject_AddAttrModFilter"; }
    // Keeps the expression unresolved.
    CommandObject_AddAttrModFilter(int32_t propertyKey, const ValueData& expression,
                                   EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_AddAttrModFilter"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getPropertyKey() const { return mPropertyKey; }
    const ValueData& getValue() const { return mValue; }

private:
    ValueData mValue;
    int32_t mPropertyKey = 0;
};
