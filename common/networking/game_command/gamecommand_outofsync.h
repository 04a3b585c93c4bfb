#pragma once

#include "common/networking/game_command/gamecommand.h"

// Ends a game that went out of step with the authority. The game builds one
// and executes it at once when it finds itself out of step; the authority may
// send one too.
class GameCommand_OutOfSync : public GameCommand
{
public:
    static constexpr int32_t kClassID = 64;

    GameCommand_OutOfSync() = default;
    // Bound to the game, with the line "Pushing OUT OF SYNC." in its log.
    explicit GameCommand_OutOfSync(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_OutOfSync"; }

    // Marks the game out of sync.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
};
