/*
 * Declares a command that holds a single login name, set by its sender and carried by the stream
 * methods. It does not override execute(), so running it does nothing beyond what the base class
 * does.
 */
#pragma once

#include "common/networking/login_command/logincommand.h"

// The client's first login message: the account name, which the service answers with a challenge.
class LoginCommand_GetChallenge : public LoginCommand
{
public:
    static constexpr int32_t kClassID = 78;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand_GetChallenge"; }

    NetworkCommand* clone() const override { return cloneAs<LoginCommand_GetChallenge>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Get Challenge Login Command"; }

    void setLoginName(const std::string& value) { mLoginName = value; }
    const std::string& getLoginName() const { return mLoginName; }

private:
    // Empty in a fresh command; filled by setLoginName(), by reading a stream or by copyFrom() on
    // another command.
    std::string mLoginName;
};
