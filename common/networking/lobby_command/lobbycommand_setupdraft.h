#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The set-up of a booster draft: the players in seat order and the pack
// opened in each drafting round, first round first.
class LobbyCommand_SetupDraft : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 306;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetupDraft"; }

    // Shows the order and the packs (at least three, missing ones as 0) and
    // gives the packs to the draft lobby, when known.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetupDraft>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "SetupDraft Lobby Command"; }

    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    const std::vector<int32_t>& getDraftOrder() const { return mDraftOrder; }
    void addToDraftOrder(int32_t accountID) { mDraftOrder.push_back(accountID); }
    const std::vector<int32_t>& getDraftPacks() const { return mDraftPacks; }
    void addDraftPack(int32_t packArchetypeID) { mDraftPacks.push_back(packArchetypeID); }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    int32_t mTournamentID = 0;
    std::vector<int32_t> mDraftOrder;
    std::vector<int32_t> mDraftPacks;
    int32_t mGroupID = 0;
};
