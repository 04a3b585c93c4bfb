#pragma once

#include "common/all/propertyset.h"
#include "common/networking/account_command/accountcommand.h"

#include <memory>

// The preferences of an account that the client stores on the service, or
// that the service hands back: a property set of changed preferences. On the
// client it merges them into the known account and notifies the screens.
class AccountCommand_SetPreferences : public AccountCommand
{
public:
    static constexpr int32_t kClassID = 118;

    AccountCommand_SetPreferences();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand_SetPreferences"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Preferences Account Command"; }

    // Merges the properties into the command's own set.
    void setProperties(const PropertySet& properties);
    // Null after reading a command that carried no set.
    const PropertySet* getProperties() const { return mPropertySet.get(); }

private:
    std::unique_ptr<PropertySet> mPropertySet;
};
