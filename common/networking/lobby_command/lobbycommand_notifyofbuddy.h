/*
 * Declares a lobby command that adds a target user and a yes-or-no status to the account ID kept
 * by its base.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// Another user became the account's buddy, or stopped being one.
class LobbyCommand_NotifyOfBuddy : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 289;

    int32_t getClassID() const override { return kClassID; }
    // The reader doesn't branch on the version, so a changed layout needs a new number here and a
    // check there.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_NotifyOfBuddy"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Notify of Buddy Lobby Command"; }

    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }
    bool getBuddyStatus() const { return mBuddyStatus; }
    void setBuddyStatus(bool status) { mBuddyStatus = status; }

private:
    // The second user of the pair; the first is the account ID from the base class.
    int32_t mTargetUserID = 0;
    // Written as a flag, and shown as 1 or 0 by describe.
    bool mBuddyStatus = false;
};
