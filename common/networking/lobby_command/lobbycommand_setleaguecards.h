#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Per-card league data of one league: for each archetype a list of integers,
// filed under the command's account id.
class LobbyCommand_SetLeagueCards : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 335;

    using CardData = std::map<int32_t, std::vector<int32_t>>;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetLeagueCards"; }

    // Replaces the league data of every known archetype of the list; unknown
    // archetypes are skipped.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetLeagueCards>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "SetLeagueCards Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    const CardData& getCardData() const { return mCardData; }
    // Appends the value to the archetype's list, creating the entry.
    void addCardValue(int32_t archetypeID, int32_t value) { mCardData[archetypeID].push_back(value); }

private:
    int32_t mLeagueID = 0;
    CardData mCardData;
};
