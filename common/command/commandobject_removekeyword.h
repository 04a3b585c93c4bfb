#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Removes one entry of a keyword id from a card's keyword list; undoing puts
// the entry back when the command took one. Grant records stay untouched.
class CommandObject_RemoveKeyword : public CommandObject
{
public:
    static constexpr int32_t kClassID = 180;

    CommandObject_RemoveKeyword() { mCommandTypeName = "CommandObject_RemoveKeyword"; }
    // Acts on the environment's target, or on the origin card unless
    // useTarget; the keyword is resolved in the environment.
    CommandObject_RemoveKeyword(bool useTarget, const ValueData& keyword, EvaluationEnvironment* environment);

    // Version 3 stores whether the command removed an entry.
    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_RemoveKeyword"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    const ValueData& getKeyword() const { return mKeyword; }
    bool hasRemovedEntry() const { return mRemovedEntry; }

private:
    ValueData mKeyword;
    // The last doCommand took an entry off the card; an older stream, which
    // does not know, counts as having taken one.
    bool mRemovedEntry = false;
};
