#pragma once

#include "common/all/valuedata.h"
#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// How a finished match ended, for the announcement in the lobby: the group
// (5 marks a draw), the map, the last turn, and per account the result, the
// way the game was won and the race.
class VXLobbyCommand_GameEndStats : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 20102;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXLobbyCommand_GameEndStats"; }

    // Posts the statistics to the user interface.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "GameEndStats Lobby Command"; }

    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    void setMapID(int32_t mapID) { mMapID = mapID; }
    void setTurnNumber(int32_t turnNumber) { mTurnNumber = turnNumber; }
    // 1 for the winner, anything else for the defeated.
    void setResult(int32_t accountID, int32_t result) { mResults[accountID] = result; }
    // 1 concession, 2 timed, 3 dropped, 20001 to 20004 the four victories.
    void setVictoryKind(int32_t accountID, int32_t kind) { mVictoryKinds[accountID] = kind; }
    void setRace(int32_t accountID, int32_t race) { mRaces[accountID] = race; }

private:
    int32_t mGroupID = 0;
    int32_t mMapID = 0;
    int32_t mTurnNumber = 0;
    IntIntMap mResults;
    IntIntMap mVictoryKinds;
    IntIntMap mRaces;
};
