/*
 * Declares the ping command, with the pinged user and the group as its own fields and the sender
 * in the base class.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// One user pings another in the group both are in.
class LobbyCommand_SendPing : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 280;

    int32_t getClassID() const override { return kClassID; }
    // The reader looks for the group ID from version 2 on, so this number and the fields written
    // by convertComponentToData have to change together.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SendPing"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Send Ping Lobby Command"; }

    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    int32_t mTargetUserID = 0;
    // Zero also after reading a version 1 stream, which holds no group.
    int32_t mGroupID = 0;
};
