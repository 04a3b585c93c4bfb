#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Stores one value under one property key of a play element. The value is
// resolved when the command is built, and the property keeps it for good:
// undoing only notes the undo in the trace.
class CommandObject_SetProperty : public CommandObject
{
public:
    static constexpr int32_t kClassID = 345;

    CommandObject_SetProperty();
    // A null value leaves the value to a later setValue.
    CommandObject_SetProperty(int32_t key, const ValueData* value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_SetProperty"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;

    // Takes a copy of the value, resolved in the command's own environment.
    void setValue(const ValueData* value);
    int32_t getPropertyKey() const { return mPropertyKey; }
    const ValueData& getValue() const { return mValue; }

protected:
    // The readied flag of a card: integer 1 readied, 0 not.
    static constexpr int32_t kReadiedKey = 777;

    // Sets the value, then lets the display know of the change with an action
    // of the type naming the game and the target; a failed set shows nothing.
    bool setAndShow(CommandResult& result, int32_t displayActionType);

private:
    int32_t mPropertyKey = 0;
    ValueData mValue;
};
