/*
 * Declares a command that names a group, one of three kinds of error and a free text explaining
 * it. The kinds are plain integers, so they pass through the stream without conversion.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The game service could not serve a match: a connection or login failure.
class LobbyCommand_GameServiceError : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 138;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_GameServiceError"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Game Service Error Lobby Command"; }

    // The kinds of error.
    static constexpr int32_t kConnectionError = 2;
    static constexpr int32_t kLoginError = 3;
    static constexpr int32_t kConnectionLostError = 4;

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getType() const { return mType; }
    // Accepts numbers other than the constants; describe then reports the type as invalid.
    void setType(int32_t type) { mType = type; }
    const std::string& getExplanation() const { return mExplanation; }
    void setExplanation(const std::string& explanation) { mExplanation = explanation; }

private:
    int32_t mGroupID = 0;
    // Starts at 0, which is none of the kinds, so a sender has to call setType.
    int32_t mType = 0;
    std::string mExplanation;
};
