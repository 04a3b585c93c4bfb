/*
 * Carries a set of changed preferences for one account and, when executed, merges it into that
 * account as the registry knows it. Reading takes the base layers first and the property set
 * second, the order in which writing puts them down, so the two must change together. Reading can
 * leave the command without a set. execute, copyFrom and describe each allow for that, while
 * setProperties requires a set.
 */
#include "common/networking/account_command/accountcommand_setpreferences.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"

namespace {

// Tells the screens that an account's preferences changed.
constexpr int32_t kPreferencesChangedAction = 18;

} // namespace

// Begins with a set in place, because setProperties merges into it and asserts that it is there.
AccountCommand_SetPreferences::AccountCommand_SetPreferences() : mPropertySet(std::make_unique<PropertySet>()) {}

bool AccountCommand_SetPreferences::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && readOwnedPointer(stream, mPropertySet) && endReading(stream);
}

BinaryStream& AccountCommand_SetPreferences::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting AccountCommand_SetPreferences\n");
    writeOwnedPointer(stream, mPropertySet.get());
    annotateStream(stream, "Ending AccountCommand_SetPreferences\n");
    return endWriting(stream);
}

bool AccountCommand_SetPreferences::execute()
{
    Account* account = AccountRegistry::instance()->find(getAccountID());
    // An account the registry doesn't know is logged, and the command still reports true without
    // posting a notice.
    if (!account) {
        logError("AccountCommand_SetPreferences: Failed to find account for %d", getAccountID());
        return true;
    }
    auto* notice = new DisplayAction(kPreferencesChangedAction);
    // The account id is the first argument; the set follows as the second when the command has
    // one, so a receiver must treat it as optional.
    notice->addArg(getAccountID());
    // A command read without a set changes nothing.
    if (mPropertySet) {
        // Merged before the notice is posted, so that a screen reading the account in response
        // finds the new values.
        account->mergeProperties(mPropertySet.get());
        notice->addArg(*mPropertySet);
    }
    ClientApplication::instance()->postDisplayAction(notice);
    return true;
}

NetworkCommand* AccountCommand_SetPreferences::clone() const
{
    auto* copy = new AccountCommand_SetPreferences;
    copyFrom(*copy);
    return copy;
}

void AccountCommand_SetPreferences::copyFrom(NetworkCommand& target) const
{
    AccountCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountCommand_SetPreferences*>(&target);
    hv_assert_quoted(command, "clone");
    if (mPropertySet)
        command->setProperties(*mPropertySet);
}

void AccountCommand_SetPreferences::describe(std::string& text) const
{
    text += "Set Preferences Account Command\n";
    AccountCommand::describe(text);
    const int32_t count = mPropertySet ? mPropertySet->getNumProperties() : 0;
    text += "Properties: " + std::to_string(count) + " of them\n";
}

void AccountCommand_SetPreferences::setProperties(const PropertySet& properties)
{
    hv_assert(mPropertySet);
    // Repeated calls build up one set; they don't replace what an earlier call put in.
    mPropertySet->mergeFrom(properties);
}
