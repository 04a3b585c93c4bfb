/*
 * Declares the command that reports whether an invited account accepts a guild. It does not
 * override execute, so running it does whatever the base class does.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The answer to a guild invitation; only the service acts on it.
class LobbyCommand_AskToJoinGuildResponse : public LobbyCommand
{
public:
    // One above 355, the number of the invitation that this command answers.
    static constexpr int32_t kClassID = 356;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AskToJoinGuildResponse"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Ask To Join Guild Response Lobby Command"; }

    int32_t getGuildID() const { return mGuildID; }
    void setGuildID(int32_t guildID) { mGuildID = guildID; }
    bool isAccepted() const { return mAccepted; }
    void setAccepted(bool accepted) { mAccepted = accepted; }
    // Same name as in the invitation, but nothing in this class compares it with the current
    // account.
    int32_t getTargetAccountID() const { return mTargetAccountID; }
    void setTargetAccountID(int32_t accountID) { mTargetAccountID = accountID; }

private:
    int32_t mGuildID = 0;
    int32_t mTargetAccountID = 0;
    // Starts as a refusal, so an acceptance has to be set explicitly or read from the stream.
    bool mAccepted = false;
};
