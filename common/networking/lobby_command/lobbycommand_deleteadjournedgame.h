/*
 * Declares a command with no fields of its own, built on the stream and describe helpers of its
 * base class.
 */
#pragma once

#include "common/networking/lobby_command/adjournedgamelobbycommand.h"

#include <cstdint>
#include <string>

// A player deletes an adjourned game.
class LobbyCommand_DeleteAdjournedGame : public AdjournedGameLobbyCommand
{
public:
    static constexpr int32_t kClassID = 352;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_DeleteAdjournedGame"; }

    bool execute() override;
    // There is no copyFrom beside it because the inherited one is used; a field added to this
    // class would need an override.
    NetworkCommand* clone() const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Delete Adjourned Game Lobby Command"; }
};
