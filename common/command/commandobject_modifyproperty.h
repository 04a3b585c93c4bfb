#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class AttributeModifier;

// Changes one attribute of a card through an attribute modifier, so that the
// change ends when the command is undone. The modifier is built with the
// command and entered into the game; the command knows it by element id. An
// action with an effect limit caps what the source card's modifiers of the key
// add up to on the card.
class CommandObject_ModifyProperty : public CommandObject
{
public:
    static constexpr int32_t kClassID = 181;

    CommandObject_ModifyProperty() { mCommandTypeName = "CommandObject_ModifyProperty"; }
    // Acts on the environment's target, or on the origin card unless
    // useTarget; without createModifier no modifier is built.
    CommandObject_ModifyProperty(bool useTarget, int32_t key, const ValueData& value,
                                 EvaluationEnvironment* environment, bool createModifier);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_ModifyProperty"; }

    // Hands the modifier to the card, which files it under the key.
    bool doCommand(CommandResult& result) override;
    // The card removes and deletes the modifier.
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getAttributeModifierID() const { return mAttributeModifierID; }
    int32_t getPropertyKey() const { return mPropertyKey; }
    const ValueData& getValue() const { return mValue; }

protected:
    // The command's modifier while it exists; null for a command without one.
    AttributeModifier* findModifier() const;
    // For a command that builds a modifier of its own kind.
    void setAttributeModifierID(int32_t modifierID) { mAttributeModifierID = modifierID; }

private:
    // The value capped by the action's effect limit, or the value as given.
    void applyEffectLimit(const Action* action, const ValueData& value, EvaluationEnvironment* environment);

    int32_t mPropertyKey = 0;
    ValueData mValue;
    int32_t mAttributeModifierID = 0;
};
