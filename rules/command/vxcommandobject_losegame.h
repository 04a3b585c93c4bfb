/*
 * Declares a command whose one field is the loss type; the losing player is not stored but taken
 * from the environment's target card at execution.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Makes a player lose the game.
class VXCommandObject_LoseGame : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20085;

    VXCommandObject_LoseGame();
    explicit VXCommandObject_LoseGame(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_LoseGame"; }

    bool doCommand(CommandResult& result) override;
    // Reports success without taking the loss back.
    bool undoCommand() override { return true; }

    int32_t getLossType() const { return mLossType; }
    // Card queries read the type from the command's environment.
    void setLossType(int32_t lossType);

private:
    // Used when setLossType is not called and no stored command is read in.
    int32_t mLossType = 20004;
};
