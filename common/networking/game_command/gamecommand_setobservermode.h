#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// The authority switches a seat into or out of observer mode; an observing
// seat is then brought up to date with its display actions held back.
class GameCommand_SetObserverMode : public GameCommand
{
public:
    static constexpr int32_t kClassID = 66;

    GameCommand_SetObserverMode() = default;
    explicit GameCommand_SetObserverMode(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_SetObserverMode"; }

    // Switching on adds the observer (once) under the command's player id and
    // gives it the account; either way the game takes the mode and holds its
    // display actions back.
    bool execute() override;
    // The account id follows translateServerID.
    void translateServerIDs(int32_t fromServer, int32_t toServer) override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    bool getObserverMode() const { return mObserverMode; }
    void setObserverMode(bool observerMode) { mObserverMode = observerMode; }
    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }

private:
    bool mObserverMode = false;
    int32_t mAccountID = 0;
};
