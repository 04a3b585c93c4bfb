#pragma once

#include "common/networking/account_command/accountcommand.h"

#include "common/all/propertyset.h"

#include <cstdint>
#include <memory>
#include <string>

// The service introduces an account: its name, properties and gender. The
// user's own account also brings the buddy and ignore lists.
class AccountCommand_IntroduceAccount : public AccountCommand
{
public:
    static constexpr int32_t kClassID = 114;

    AccountCommand_IntroduceAccount();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand_IntroduceAccount"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Introduce Account Account Command"; }

    const std::string& getAccountName() const { return mAccountName; }
    void setAccountName(const std::string& name) { mAccountName = name; }
    int32_t getGender() const { return mGender; }
    void setGender(int32_t gender) { mGender = gender; }
    // Merges the set into the command's own.
    void setProperties(const PropertySet& properties);
    // Null after reading an absent set.
    const PropertySet* getProperties() const { return mPropertySet.get(); }

    // Files the account under its id with its name, gender and properties,
    // and tells the screens.
    static void introduce(int32_t accountID, const std::string& name, int32_t gender, const PropertySet& properties);

private:
    // Adds the ids of the account's buddy and ignore lists that the lobby
    // service lacks.
    void fillSocialLists() const;

    std::string mAccountName;
    std::unique_ptr<PropertySet> mPropertySet;
    int32_t mGender = 0;
};
