/*
 * Declares a lobby command that holds a league id and a week number. A sender sets both before the
 * command is written, and a receiver gets them through reconstructComponentFromData. copyFrom adds
 * the two fields to what LobbyCommand copies, so a new field must be added there as well as in
 * both stream methods.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// A player's request for the league booster of a week; the service's
// business, nothing happens on the client.
class LobbyCommand_AddBooster : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 342;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AddBooster"; }

    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_AddBooster>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add Booster Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getBoosterWeek() const { return mBoosterWeek; }
    void setBoosterWeek(int32_t week) { mBoosterWeek = week; }

private:
    // Both start at 0, and the setters store whatever they are given without a range check.
    int32_t mLeagueID = 0;
    int32_t mBoosterWeek = 0;
};
