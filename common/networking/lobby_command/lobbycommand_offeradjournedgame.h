/*
 * Declares the resume offer on top of AdjournedGameLobbyCommand, which supplies the match, game
 * and lobby IDs.
 */
#pragma once

#include "common/networking/lobby_command/adjournedgamelobbycommand.h"

#include <cstdint>
#include <string>

// A player offers to resume an adjourned game in the lobby named.
class LobbyCommand_OfferAdjournedGame : public AdjournedGameLobbyCommand
{
public:
    static constexpr int32_t kClassID = 265;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_OfferAdjournedGame"; }

    bool execute() override;
    // There is no copyFrom here because the class has no fields of its own; a new field would need
    // one, or clones would lose it.
    NetworkCommand* clone() const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Offer Adjourned Game Lobby Command"; }
};
