#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// One league player (the account id) challenges another inside the league.
// The user list builds it for the user; the service passes it on to the
// challenged player.
class LobbyCommand_ChallengeLeaguePlayer : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 338;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_ChallengeLeaguePlayer"; }

    // Shows the challenge to the screens.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_ChallengeLeaguePlayer>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Challenge League Player Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getChallengedAccountID() const { return mChallengedAccountID; }
    void setChallengedAccountID(int32_t accountID) { mChallengedAccountID = accountID; }
    int32_t getChallengeValue() const { return mChallengeValue; }
    void setChallengeValue(int32_t value) { mChallengeValue = value; }
    bool getChallengeFlag() const { return mChallengeFlag; }
    void setChallengeFlag(bool flag) { mChallengeFlag = flag; }

private:
    int32_t mLeagueID = 0;
    int32_t mChallengedAccountID = 0;
    int32_t mChallengeValue = 0;
    bool mChallengeFlag = false;
};
