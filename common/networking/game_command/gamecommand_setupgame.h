#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <map>
#include <vector>

// The authority's description of a match, from which a client sets up its
// game: the ids of the match and its servers, the seats in their order, the
// rules version and the match's formats. A client of another rules version
// refuses it.
class GameCommand_SetupGame : public GameCommand
{
public:
    static constexpr int32_t kClassID = 67;

    GameCommand_SetupGame() = default;
    // Takes the seats, the version and the formats from the game; the server
    // ids stay 0.
    explicit GameCommand_SetupGame(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 9; }
    // An item that the stored version does not have keeps its value.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_SetupGame"; }

    // Refuses a rules version other than the game's (none stated passes);
    // otherwise stores the values in the game and sets it up.
    bool execute() override;
    // Qualifies the bare account ids with the sending server and strips the
    // local server from them; the match id is only qualified.
    void translateServerIDs(int32_t fromServer, int32_t toServer) override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setGameVersion(int32_t gameVersion) { mGameVersion = gameVersion; }
    int32_t getGameVersion() const { return mGameVersion; }
    void setGameServerID(int32_t gameServerID) { mGameServerID = gameServerID; }
    int32_t getGameServerID() const { return mGameServerID; }
    void setServerID(int32_t serverID) { mServerID = serverID; }
    int32_t getServerID() const { return mServerID; }
    void setGameNum(int32_t gameNum) { mGameNum = gameNum; }
    void setPlayerCount(int32_t playerCount) { mPlayerCount = playerCount; }
    void setPlayerOrderData(const std::vector<int32_t>& orderData) { mPlayerOrderData = orderData; }
    void setOrderedAccountIDs(const std::vector<int32_t>& accountIDs) { mOrderedAccountIDs = accountIDs; }
    const std::vector<int32_t>& getOrderedAccountIDs() const { return mOrderedAccountIDs; }
    void setMatchID(int32_t matchID) { mMatchID = matchID; }
    int32_t getMatchID() const { return mMatchID; }
    void setDuration(int32_t duration) { mDuration = duration; }
    int32_t getDuration() const { return mDuration; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getLeagueID() const { return mLeagueID; }
    void addKeyedIntList(int32_t key, const std::vector<int32_t>& values) { mKeyedIntLists[key] = values; }
    const std::map<int32_t, std::vector<int32_t>>& getKeyedIntLists() const { return mKeyedIntLists; }

protected:
    // The refusal of another rules version: notice type 20 to the user and a
    // fatal error. Nothing is stored in the game before it.
    void checkGameVersion(const Game& game) const;
    // Stores the values in the game, the server id only when asked, in the
    // order the game's setup expects them.
    void applyToGame(Game& game, bool withServerID) const;

private:
    int32_t mGameServerID = 0;
    int32_t mServerID = 0;
    int32_t mPlayerCount = 0;
    std::vector<int32_t> mPlayerOrderData;
    std::vector<int32_t> mOrderedAccountIDs;
    int32_t mGameVersion = 0;
    int32_t mMatchID = 0;
    int32_t mDuration = 0;
    int32_t mGameType = 0;
    int32_t mPlayType = 0;
    int32_t mExtraFormatFlag = 0;
    int32_t mGameNum = 0;
    std::map<int32_t, std::vector<int32_t>> mKeyedIntLists;
    int32_t mLeagueID = 0;
};
