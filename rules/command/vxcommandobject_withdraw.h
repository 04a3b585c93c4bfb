/*
 * Withdraws the target card from battle unless a keyword prevents it. Set the target before
 * building the command from an environment, since that constructor already decides which events
 * are announced. No fields of its own are archived.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Takes a ship out of the battle.
class VXCommandObject_Withdraw : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20068;

    VXCommandObject_Withdraw();
    explicit VXCommandObject_Withdraw(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_Withdraw"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
};
