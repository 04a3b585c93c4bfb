#pragma once

#include <string>

// What the login screen collects for one login attempt, kept until the
// service's challenge arrives and is answered. The password stays in memory:
// it is used only for the response to the challenge and is never logged,
// described or stored.
class LoginService
{
public:
    // Created empty on first use.
    static LoginService* instance();
    // The next instance() creates a new, empty service.
    virtual ~LoginService();

    void setLoginName(const std::string& name) { mLoginName = name; }
    const std::string& getLoginName() const { return mLoginName; }
    void setPassword(const std::string& password) { mPassword = password; }
    const std::string& getPassword() const { return mPassword; }
    // A short name of the operating system.
    void setPlatform(const std::string& platform) { mPlatform = platform; }
    std::string getPlatform() const { return mPlatform; }

private:
    LoginService() = default;

    std::string mLoginName;
    std::string mPassword;
    std::string mPlatform;

    static LoginService* sInstance;
};
