#pragma once

#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The standings of a tournament after a change, with its round and
// sub-state. A standings entry is an account id, the account's current
// opponent or a status (0, -1 bye, -2 invalid deck, -3 dropped), and the
// account's points.
class LobbyCommand_UpdateTournament : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 293;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_UpdateTournament"; }

    // Orders the standings by points, highest first (equal points keep their
    // order), shows them and gives them to the tournament lobby when known.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_UpdateTournament>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "UpdateTournament Lobby Command"; }

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    const std::vector<LobbyStanding>& getStandings() const { return mStandings; }
    void addStanding(int32_t accountID, int32_t opponentOrStatus, int32_t points)
    {
        mStandings.push_back({accountID, opponentOrStatus, points});
    }
    int32_t getRound() const { return mRound; }
    void setRound(int32_t round) { mRound = round; }
    int32_t getSubState() const { return mSubState; }
    void setSubState(int32_t subState) { mSubState = subState; }

private:
    int32_t mGroupID = 0;
    int32_t mTournamentID = 0;
    std::vector<LobbyStanding> mStandings;
    int32_t mRound = 0;
    int32_t mSubState = 0;
};
