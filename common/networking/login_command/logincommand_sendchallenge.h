#pragma once

#include "common/networking/login_command/logincommand.h"

// The service's challenge, which the client answers with a digest of the password and the challenge.
class LoginCommand_SendChallenge : public LoginCommand
{
public:
    static constexpr int32_t kClassID = 79;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand_SendChallenge"; }

    // Answers with a RespondToChallenge: MD5(MD5(password) followed by the
    // challenge), the data versions, the locale and the platform.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LoginCommand_SendChallenge>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Send Challenge Login Command"; }

    void setChallenge(const std::string& value) { mChallenge = value; }
    const std::string& getChallenge() const { return mChallenge; }

private:
    std::string mChallenge;
};
