#pragma once

#include "common/networking/lobby_command/adjournedgamelobbycommand.h"

#include <cstdint>
#include <string>

// A player's answer to an offer to resume an adjourned game. In an answer the
// service relays, the account id may instead be an error code, 0 or below.
class LobbyCommand_AcceptAdjournedGame : public AdjournedGameLobbyCommand
{
public:
    static constexpr int32_t kClassID = 266;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AcceptAdjournedGame"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Accept Adjourned Game Lobby Command"; }

    bool getAccept() const { return mAccept; }
    void setAccept(bool accept) { mAccept = accept; }

private:
    bool mAccept = false;
};
