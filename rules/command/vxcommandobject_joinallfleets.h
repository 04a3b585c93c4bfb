/*
 * Declares a command with no fields of its own: doCommand takes the node and the player from the
 * environment, and the stream methods only frame the base class's data.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Merges a player's fleets at a star system.
class VXCommandObject_JoinAllFleets : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20096;

    VXCommandObject_JoinAllFleets();
    explicit VXCommandObject_JoinAllFleets(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_JoinAllFleets"; }
    bool doCommand(CommandResult& result) override;
    // Reports success without splitting the merged fleet again.
    bool undoCommand() override { return true; }
};
