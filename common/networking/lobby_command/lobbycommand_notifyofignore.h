/*
 * Declares a lobby command that adds a target user and an ignore flag to the account ID kept by
 * its base.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// Another user started or stopped ignoring the account.
class LobbyCommand_NotifyOfIgnore : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 281;

    int32_t getClassID() const override { return kClassID; }
    // The reader doesn't branch on the version, so a changed layout needs a new number here and a
    // check there.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_NotifyOfIgnore"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Notify of Ignore Lobby Command"; }

    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }
    bool getIgnoreStatus() const { return mIgnoreStatus; }
    void setIgnoreStatus(bool status) { mIgnoreStatus = status; }

private:
    // The second user of the pair; the first is the account ID from the base class.
    int32_t mTargetUserID = 0;
    // Written as a flag, and shown as 1 or 0 by describe.
    bool mIgnoreStatus = false;
};
