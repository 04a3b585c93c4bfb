/*
 * Declares the removal notice on top of AdjournedGameCommand, which supplies the match and game
 * IDs.
 */
#pragma once

#include "common/networking/lobby_command/adjournedgamecommand.h"

#include <cstdint>
#include <string>

// The service forgot an adjourned game; so does the client.
class LobbyCommand_RemoveAdjournedGame : public AdjournedGameCommand
{
public:
    static constexpr int32_t kClassID = 164;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_RemoveAdjournedGame"; }

    bool execute() override;
    // Relies on the inherited copyFrom, which is enough as long as this class adds no fields; a
    // new field would need an override.
    NetworkCommand* clone() const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Remove Adjourned Game Lobby Command"; }
};
