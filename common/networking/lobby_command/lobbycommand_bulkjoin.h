/*
 * Declares the bulk join command, which stores its members grouped by role. The map can be filled
 * member by member, replaced as a whole or edited through the reference that getRoles returns.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The service announces all members of a group at once, by role.
class LobbyCommand_BulkJoin : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 106;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_BulkJoin"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Bulk Join Lobby Command"; }

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    std::map<int32_t, std::vector<int32_t>>& getRoles() { return mRoles; }
    void setRoles(const std::map<int32_t, std::vector<int32_t>>& roles) { mRoles = roles; }
    // Creates the role's list on first use and appends without looking for duplicates. A role
    // outside the general to staff range is kept here but is not written to the stream.
    void addMember(int32_t role, int32_t accountID) { mRoles[role].push_back(accountID); }

private:
    // Ordered by role number, so execute and describe go through the members in ascending role
    // order.
    std::map<int32_t, std::vector<int32_t>> mRoles;
    int32_t mGroupID = 0;
};
