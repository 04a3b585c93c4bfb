#pragma once

#include "common/networking/lobby_command/lobbycommand.h"
#include "common/property/instanceid.h"

#include <cstdint>
#include <string>

// The player's whole league card pool, which replaces the league collection.
class LobbyCommand_SetLeagueCollection : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 346;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetLeagueCollection"; }

    // Drops the cached league collection and caches a new one of the league
    // holding the command's cards.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetLeagueCollection>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set League Collection Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    const InstanceIDList& getInstances() const { return mInstances; }
    // Appends the instance with series 0.
    void addInstance(int32_t archetypeID, int32_t instanceNumber) { mInstances.emplace_back(archetypeID, instanceNumber); }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    int32_t mLeagueID = 0;
    InstanceIDList mInstances;
    int32_t mGroupID = 0;
};
