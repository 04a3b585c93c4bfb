/*
 * Declares the lobby command that announces a tournament round by two integers, a tournament id
 * and a round. Both are 0 until the setters or a read from the stream fill them, and execute then
 * passes them on for display.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// A round of a tournament begins.
class LobbyCommand_StartTournamentRound : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 300;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // Must take the fields in the order in which convertComponentToData writes them, so a change
    // to one needs the same change in the other.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_StartTournamentRound"; }

    // Tells the screens.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_StartTournamentRound>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    // Appends to the text, so what the caller already put there stays.
    void getCommandName(std::string& text) const override { text += "StartTournamentRound Lobby Command"; }

    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getRound() const { return mRound; }
    void setRound(int32_t round) { mRound = round; }

private:
    int32_t mTournamentID = 0;
    int32_t mRound = 0;
};
