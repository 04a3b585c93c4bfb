/*
 * Declares the command for one buddy invitation. It stores just the target; the inviting account
 * is the base class's account ID.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// An invitation from the account to the target to become buddies.
class LobbyCommand_RequestAddBuddy : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 283;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_RequestAddBuddy"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Request Add Buddy Lobby Command"; }

    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }

private:
    // Zero until set or read from a stream. A further field would also have to go into the read,
    // write, copyFrom and describe methods, or it would be lost on the way.
    int32_t mTargetUserID = 0;
};
