/*
 * Holds the league values between the stream and their use. Setters fill the command before it is
 * written, or the reader fills it before execute runs, and the getters give access to what execute
 * leaves alone. Integers start at 0 and the containers empty, so a command that was not filled can
 * still be written.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The league the player is in and the player's standing there: points, two
// maps of league values, the booster terms and the players already
// challenged. The client keeps only the league id.
class LobbyCommand_SetLeagueInfo : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 336;

    using ValueMap = std::map<int32_t, int32_t>;

    int32_t getClassID() const override { return kClassID; }
    // Version 2 added the challenged players at the end of the data. The reader compares the
    // version it finds in the stream with 1, so a further field needs a higher number here and its
    // own test there.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetLeagueInfo"; }

    // Makes the league the current one and tells the league lobby, when
    // known.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetLeagueInfo>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set League Info Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getLeaguePoints() const { return mLeaguePoints; }
    void setLeaguePoints(int32_t points) { mLeaguePoints = points; }
    const ValueMap& getFirstMap() const { return mFirstMap; }
    // A key that is already present gets the new value: setting key 3 to 10 and then to 20 leaves
    // one entry with 20. The second map works the same way.
    void setFirstMapValue(int32_t key, int32_t value) { mFirstMap[key] = value; }
    const ValueMap& getSecondMap() const { return mSecondMap; }
    void setSecondMapValue(int32_t key, int32_t value) { mSecondMap[key] = value; }
    int32_t getPurchasableBooster() const { return mPurchasableBooster; }
    void setPurchasableBooster(int32_t booster) { mPurchasableBooster = booster; }
    int32_t getBoosterCost() const { return mBoosterCost; }
    void setBoosterCost(int32_t cost) { mBoosterCost = cost; }
    int32_t getBoosterWeek() const { return mBoosterWeek; }
    void setBoosterWeek(int32_t week) { mBoosterWeek = week; }
    int32_t getBoostersAvailable() const { return mBoostersAvailable; }
    void setBoostersAvailable(int32_t count) { mBoostersAvailable = count; }
    const std::vector<int32_t>& getChallengedPlayers() const { return mChallengedPlayers; }
    // Appends without looking for duplicates, so adding the same account twice puts it in the list
    // and in the stream twice.
    void addChallengedPlayer(int32_t accountID) { mChallengedPlayers.push_back(accountID); }

private:
    int32_t mLeagueID = 0;
    // Selects the lobby that execute notifies; it has no part in which league becomes the current
    // one.
    int32_t mGroupID = 0;
    int32_t mLeaguePoints = 0;
    ValueMap mFirstMap;
    ValueMap mSecondMap;
    int32_t mPurchasableBooster = 0;
    int32_t mBoosterCost = 0;
    int32_t mBoosterWeek = 0;
    int32_t mBoostersAvailable = 0;
    // Stays as it was when the stream is of version 1. The order of the calls to
    // addChallengedPlayer is kept.
    std::vector<int32_t> mChallengedPlayers;
};
