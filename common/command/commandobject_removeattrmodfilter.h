/*
 * Declares a command that is either built from an environment, ready to run, or built empty and
 * then filled by reconstructComponentFromData.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Removes the attribute-modifier filters that the origin card put on the
// environment's target card; undoing restores nothing.
class CommandObject_RemoveAttrModFilter : public CommandObject
{
public:
    static constexpr int32_t kClassID = 220;

    CommandObject_RemoveAttrModFilter() { mCommandTypeName = "CommandObject_RemoveAttrModFilter"; }
    explicit CommandObject_RemoveAttrModFilter(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_RemoveAttrModFilter"; }

    bool doCommand(CommandResult& result) override;
    // Reports failure because the command keeps no record of the filters it removed, so it has
    // nothing to put back.
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
};
