/*
 * Declares a command that holds a tournament's standings, its round and a numbered notice with an
 * optional text. A sender fills it with the setters and one addStanding call per player; the
 * receiver reads it from the stream and runs execute.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// A tournament's standings with a notice: the client shows them, sorts them
// into the group and restarts the tournament clock.
class LobbyCommand_DisplayStats : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 292;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_DisplayStats"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "DisplayStats Lobby Command"; }

    // Account id, current opponent (an account id, 0 none, -1 a bye, -2 an
    // invalid deck, -3 dropped) and points.
    using Standing = std::tuple<int32_t, int32_t, int32_t>;

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getRound() const { return mRound; }
    void setRound(int32_t round) { mRound = round; }
    int32_t getMessage() const { return mMessage; }
    void setMessage(int32_t message) { mMessage = message; }
    int32_t getDuration() const { return mDuration; }
    // Takes seconds; the value is handed unchanged to setTournamentInfo when the command runs.
    void setDuration(int32_t seconds) { mDuration = seconds; }
    const std::string& getMessageArg() const { return mMessageArg; }
    // The argument must not be null, since assigning a null character pointer to a std::string is
    // undefined. Pass an empty text for no argument.
    void setMessageArg(const char* argument) { mMessageArg = argument; }
    const std::vector<Standing>& getStandings() const { return mStandings; }
    // Adds to the end without looking for an entry of the same account, so adding an account twice
    // gives two rows. Callers need not sort, as execute does.
    void addStanding(int32_t accountID, int32_t opponent, int32_t points)
    {
        mStandings.emplace_back(accountID, opponent, points);
    }

private:
    int32_t mGroupID = 0;
    int32_t mTournamentID = 0;
    int32_t mRound = 0;
    // Holds the entries in the order they were added or read. That order still matters, because it
    // settles ties on points.
    std::vector<Standing> mStandings;
    int32_t mMessage = 0;
    int32_t mDuration = 0;
    std::string mMessageArg;
};
