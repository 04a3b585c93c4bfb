/*
 * Declares the command that announces a card's entry into battle and records it on the turn. It
 * has no fields of its own: the card is the target of its environment, and doCommand fails without
 * one.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Adds a ship to the battle under way.
class VXCommandObject_EnterBattle : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20069;

    VXCommandObject_EnterBattle();
    explicit VXCommandObject_EnterBattle(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_EnterBattle"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
};
