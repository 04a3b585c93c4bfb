#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Removes one entry of a keyword id from a card's keyword list; undoing adds
// the keyword, also where the card had none to remove, so that every seat
// undoes alike. Grant records stay untouched.
class CommandObject_RemoveKeyword : public CommandObject
{
public:
    static constexpr int32_t kClassID = 180;

    CommandObject_RemoveKeyword() { mCommandTypeName = "CommandObject_RemoveKeyword"; }
    // Acts on the environment's target, or on the origin card unless
    // useTarget; the keyword is resolved in the environment.
    CommandObject_RemoveKeyword(bool useTarget, const ValueData& keyword, EvaluationEnvironment* environment);

    // A stream of version 3, written by earlier builds, also holds whether
    // the command removed an entry; the read drops it.
    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_RemoveKeyword"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    const ValueData& getKeyword() const { return mKeyword; }

private:
    ValueData mKeyword;
};
