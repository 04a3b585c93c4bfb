#pragma once

#include "common/networking/account_command/accountcommand.h"

#include <cstdint>
#include <string>

// A new password for the account. Only its 16-byte digest is kept and sent,
// never the text, and no description shows it.
class AccountCommand_ChangePassword : public AccountCommand
{
public:
    static constexpr int32_t kClassID = 119;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand_ChangePassword"; }

    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Change Password Account Command"; }

    // Stores the digest of the text.
    void setPassword(const std::string& password);
    // The stored digest.
    const std::string& getPassword() const { return mPassword; }

private:
    std::string mPassword;
};
