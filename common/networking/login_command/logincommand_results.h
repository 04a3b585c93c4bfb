#pragma once

#include "common/networking/login_command/logincommand.h"

// The service's verdict on a login: success, an explanation code, the
// account and the server the client is now on.
class LoginCommand_Results : public LoginCommand
{
public:
    static constexpr int32_t kClassID = 81;

    int32_t getClassID() const override { return kClassID; }
    // Versions 1 and 2 carry a text in place of the explanation; version 2
    // adds the use-explanation flag, 4 the server id.
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand_Results"; }

    // Tells the user interface (display action 14: success, explanation,
    // account id). Only a successful login makes the account current and
    // sets the server region.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LoginCommand_Results>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Results Login Command"; }

    void setLoginSucceeded(bool succeeded) { mLoginSucceeded = succeeded; }
    bool getLoginSucceeded() const { return mLoginSucceeded; }
    void setExplanation(int32_t explanation) { mExplanation = explanation; }
    int32_t getExplanation() const { return mExplanation; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }
    int32_t getAccountID() const { return mAccountID; }
    void setUseExplanation(bool useExplanation) { mUseExplanation = useExplanation; }
    void setServerID(int32_t serverID) { mServerID = serverID; }
    int32_t getServerID() const { return mServerID; }

private:
    bool mLoginSucceeded = false;
    int32_t mExplanation = 0;
    int32_t mAccountID = 0;
    bool mUseExplanation = false;
    int32_t mServerID = 0;
};
