/*
 * Declares a lobby command with three integers of its own: the guild, the invited account and an
 * extra value. The inviting account is not among them, as execute takes it from the inherited
 * getAccountID.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// An invitation from the account to the target to join its guild.
class LobbyCommand_AskToJoinGuild : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 355;

    int32_t getClassID() const override { return kClassID; }
    // The reader fetches the version but does not branch on it, so a change of layout needs a
    // higher number here and a test there.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AskToJoinGuild"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Ask To Join Guild Lobby Command"; }

    int32_t getGuildID() const { return mGuildID; }
    void setGuildID(int32_t guildID) { mGuildID = guildID; }
    int32_t getTargetAccountID() const { return mTargetAccountID; }
    void setTargetAccountID(int32_t accountID) { mTargetAccountID = accountID; }
    int32_t getExtraValue() const { return mExtraValue; }
    void setExtraValue(int32_t value) { mExtraValue = value; }

private:
    int32_t mGuildID = 0;
    int32_t mTargetAccountID = 0;
    // Not interpreted by this class; execute hands it on between the inviting account and the
    // guild id.
    int32_t mExtraValue = 0;
};
