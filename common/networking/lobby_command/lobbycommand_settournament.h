/*
 * Carries four integers that describe one tournament state and travel together: execute passes all
 * of them on in a single call. Each starts at 0, and the setters store what they are given without
 * a check.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The tournament the player is in, its round, the seconds of the current
// wait and the tournament lobby.
class LobbyCommand_SetTournament : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 299;

    int32_t getClassID() const override { return kClassID; }
    // The writer puts out the group id, the field that belongs to version 2. The reader still
    // accepts version 1, which lacks it.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetTournament"; }

    // Hands the four values to the client application's tournament state.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetTournament>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "SetTournament Lobby Command"; }

    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getRound() const { return mRound; }
    void setRound(int32_t round) { mRound = round; }
    int32_t getTimer() const { return mTimer; }
    // The number counts seconds from when the command is handled; the class keeps no start time
    // and does not count down itself.
    void setTimer(int32_t seconds) { mTimer = seconds; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    int32_t mTournamentID = 0;
    int32_t mRound = 0;
    int32_t mTimer = 0;
    // Keeps 0 when a fresh command is read from version 1 data, and execute passes that 0 on like
    // any other id.
    int32_t mGroupID = 0;
};
