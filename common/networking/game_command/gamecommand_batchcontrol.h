#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// A batch-control status from the service, which the game keeps and
// archives. No code of this client builds one.
class GameCommand_BatchControl : public GameCommand
{
public:
    static constexpr int32_t kClassID = 72;
    // The status of a command that was given none.
    static constexpr int32_t kNoStatus = -1;

    GameCommand_BatchControl() = default;
    explicit GameCommand_BatchControl(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_BatchControl"; }

    // Stores the status in the game. Always true.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getStatus() const { return mStatus; }
    void setStatus(int32_t status) { mStatus = status; }

private:
    int32_t mStatus = kNoStatus;
};
