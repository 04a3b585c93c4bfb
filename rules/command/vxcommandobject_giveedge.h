/*
 * Declares the command that gives the edge to the owner of its target card. The environment must
 * supply that card, since the class has no field or setter for a player.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Gives the edge to a player.
class VXCommandObject_GiveEdge : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20070;

    VXCommandObject_GiveEdge();
    explicit VXCommandObject_GiveEdge(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_GiveEdge"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
};
