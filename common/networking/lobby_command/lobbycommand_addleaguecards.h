#pragma once

#include "common/networking/lobby_command/lobbycommand.h"
#include "common/property/instanceid.h"

#include <cstdint>
#include <string>

// Cards the service adds to the player's league card pool.
class LobbyCommand_AddLeagueCards : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 347;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AddLeagueCards"; }

    // Adds the cards to the cached league collection and shows them as
    // delivered; false, with a warning, when there is no league collection.
    // Nothing is saved.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_AddLeagueCards>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add League Cards Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    const InstanceIDList& getInstances() const { return mInstances; }
    // Appends the instance with series 0.
    void addInstance(int32_t archetypeID, int32_t instanceNumber) { mInstances.emplace_back(archetypeID, instanceNumber); }

private:
    int32_t mLeagueID = 0;
    InstanceIDList mInstances;
};
