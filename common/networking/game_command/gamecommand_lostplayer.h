#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// The authority tells a seat that it lost the connection to a player's
// account.
class GameCommand_LostPlayer : public GameCommand
{
public:
    static constexpr int32_t kClassID = 139;

    GameCommand_LostPlayer() = default;
    // Bound to the game, which logs the loss.
    explicit GameCommand_LostPlayer(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_LostPlayer"; }

    // Shows the user which account was lost and hands the loss to the game.
    bool execute() override;
    // The account id follows translateServerID.
    void translateServerIDs(int32_t fromServer, int32_t toServer) override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }

private:
    int32_t mAccountID = 0;
};
