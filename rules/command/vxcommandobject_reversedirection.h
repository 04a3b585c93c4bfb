/*
 * Declares a serializable command with its own class ID and data version; doCommand carries out
 * the change, and the convert and reconstruct pair moves the command through a stream.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Reverses a travel group's direction on its lane.
class VXCommandObject_ReverseDirection : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20076;

    VXCommandObject_ReverseDirection();
    explicit VXCommandObject_ReverseDirection(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ReverseDirection"; }
    bool doCommand(CommandResult& result) override;
    // Reports success without changing anything, so an undo does not turn the group round again.
    bool undoCommand() override { return true; }
};
