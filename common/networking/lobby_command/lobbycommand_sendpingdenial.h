/*
 * Declares the refusal of a ping as a command of its own, separate from the ping, with the
 * target's ID and a text for the reason. The account ID comes from the base class.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The service refused a ping, with its reason.
class LobbyCommand_SendPingDenial : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 282;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SendPingDenial"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Send Ping Denial Lobby Command"; }

    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }
    const std::string& getReason() const { return mReason; }
    void setReason(const std::string& reason) { mReason = reason; }

private:
    int32_t mTargetUserID = 0;
    // Empty until set or read. It is passed on as it stands, without being translated or checked,
    // both to the action and to the description.
    std::string mReason;
};
