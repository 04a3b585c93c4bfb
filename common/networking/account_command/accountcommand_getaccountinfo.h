#pragma once

#include "common/networking/account_command/accountcommand.h"

#include "common/all/propertyset.h"

#include <cstdint>
#include <memory>
#include <string>

// The information a user list asks for about an account, and the service's
// answer with the account's properties.
class AccountCommand_GetAccountInfo : public AccountCommand
{
public:
    static constexpr int32_t kClassID = 297;

    AccountCommand_GetAccountInfo();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand_GetAccountInfo"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Get Account Info Account Command"; }

    // Merges the set into the command's own.
    void setProperties(const PropertySet& properties);
    // Null after reading an absent set.
    const PropertySet* getProperties() const { return mPropertySet.get(); }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    std::unique_ptr<PropertySet> mPropertySet;
    int32_t mGroupID = 0;
};
