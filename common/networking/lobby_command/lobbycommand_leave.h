#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// An account leaves a group: the user's request, or the service's notice to
// everyone in the group. The explanation is a code for the user interface.
class LobbyCommand_Leave : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 93;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_Leave"; }

    // Removes the member and, when the local account left, the group's
    // children; tells the screens.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Leave Lobby Command"; }

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getExplanation() const { return mExplanation; }
    void setExplanation(int32_t explanation) { mExplanation = explanation; }

private:
    int32_t mGroupID = 0;
    int32_t mExplanation = 0;
};
