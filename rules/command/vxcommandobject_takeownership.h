/*
 * Makes the acting player both owner and controller of the target card. The command adds no fields
 * to its base class: doCommand finds player and target in the environment, and the archive carries
 * the base state alone.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Changes who owns a card.
class VXCommandObject_TakeOwnership : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20074;

    VXCommandObject_TakeOwnership();
    explicit VXCommandObject_TakeOwnership(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_TakeOwnership"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
};
