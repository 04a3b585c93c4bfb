#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

// An account joins a group in a role: the user's request, with the password
// of a protected match and the entry-fee choices, or the service's notice.
class LobbyCommand_Join : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 92;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_Join"; }

    // Files the account in the group; the local account's group becomes the
    // current lobby.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    // Never shows the password.
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Join Lobby Command"; }

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getRole() const { return mRole; }
    void setRole(int32_t role) { mRole = role; }
    const char* getPassword() const { return mPassword.c_str(); }
    void setPassword(const char* password) { mPassword = password ? password : ""; }
    void addEntryFeeChoice(int32_t choice) { mEntryFeeChoices.push_back(choice); }
    void setEntryFeeChoices(const std::vector<int32_t>& choices) { mEntryFeeChoices = choices; }
    std::vector<int32_t> getEntryFeeChoices() const { return mEntryFeeChoices; }

private:
    int32_t mGroupID = 0;
    int32_t mRole = 0;
    std::string mPassword;
    std::vector<int32_t> mEntryFeeChoices;
};
