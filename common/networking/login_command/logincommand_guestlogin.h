#pragma once

#include "common/networking/login_command/logincommand.h"

#include <map>

// A login without an account: the versions of the client's data and its
// locale.
class LoginCommand_GuestLogin : public LoginCommand
{
public:
    static constexpr int32_t kClassID = 323;

    int32_t getClassID() const override { return kClassID; }
    // Version 2 adds the locale.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand_GuestLogin"; }

    NetworkCommand* clone() const override { return cloneAs<LoginCommand_GuestLogin>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Guest Login Command"; }

    void setVersionEntry(int32_t key, int32_t value) { mVersionTypeMap[key] = value; }
    // 0 for a key not in the map.
    int32_t getVersionEntry(int32_t key) const;
    void setLocale(const std::string& locale) { mLocale = locale; }
    const std::string& getLocale() const { return mLocale; }

private:
    std::map<int32_t, int32_t> mVersionTypeMap;
    std::string mLocale;
};
