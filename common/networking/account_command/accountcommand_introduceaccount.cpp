/*
 * Brings one account's name, gender and properties into the account registry and announces it with
 * a display action. The work sits in the static introduce, which the bulk command calls too;
 * execute adds a step for the user's own account. When the introduced id is that of the current
 * account, fillSocialLists passes the ids found in its properties to the lobby service. The
 * property set is owned by the command and can be null after a read, which execute rules out
 * before using it.
 */
#include "common/networking/account_command/accountcommand_introduceaccount.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/lobbyservice.h"

namespace {

constexpr int32_t kAccountIntroducedAction = 16;
// This key and the next are property ids under which fillSocialLists looks for lists of account
// ids.
constexpr int32_t kBuddyListKey = 4032;
constexpr int32_t kIgnoreListKey = 4115;

} // namespace

AccountCommand_IntroduceAccount::AccountCommand_IntroduceAccount() : mPropertySet(std::make_unique<PropertySet>()) {}

bool AccountCommand_IntroduceAccount::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Name, set and gender follow the order of convertComponentToData. A failure midway returns
    // false with the earlier fields already overwritten.
    return readLayers(stream, version) && stream.readString(mAccountName) && readOwnedPointer(stream, mPropertySet)
           && stream.readInt(mGender) && endReading(stream);
}

BinaryStream& AccountCommand_IntroduceAccount::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting AccountCommand_IntroduceAccount\n");
    annotateStream(stream, "AccountName: ");
    stream.writeString(mAccountName);
    annotateStream(stream, "Properties: ");
    writeOwnedPointer(stream, mPropertySet.get());
    annotateStream(stream, "AccountGender: ");
    stream.writeInt(mGender);
    annotateStream(stream, "Ending AccountCommand_IntroduceAccount\n");
    return endWriting(stream);
}

void AccountCommand_IntroduceAccount::introduce(int32_t accountID, const std::string& name, int32_t gender,
                                                const PropertySet& properties)
{
    Account* account = AccountRegistry::instance()->findOrCreate(accountID);
    hv_assert(account);
    properties.dump();
    account->setName(name);
    account->setGender(gender);
    // The account is brought up to date before the action is posted, so whoever handles the action
    // can find the new values in it.
    account->mergeProperties(&properties);
    auto* introduced = new DisplayAction(kAccountIntroducedAction);
    introduced->addArg(accountID);
    introduced->addArg(name);
    introduced->addArg(properties);
    ClientApplication::instance()->postDisplayAction(introduced);
}

bool AccountCommand_IntroduceAccount::execute()
{
    // A command read with the null marker in place of its set has none.
    hv_assert(mPropertySet);
    introduce(getAccountID(), mAccountName, mGender, *mPropertySet);
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    // Other accounts may carry the same properties, but only those of the current account concern
    // this client's lists. With no current account the step is skipped.
    if (me && me->getID() == getAccountID())
        fillSocialLists();
    return true;
}

// Relies on the check in execute, as the set is used here without a test for null. Ids are only
// added: one that is absent from the property stays in the service's list.
void AccountCommand_IntroduceAccount::fillSocialLists() const
{
    LobbyService* service = LobbyService::instance();
    ValueData list;
    // A missing property or one of another type is passed over without an error, and the ignore
    // list is still handled.
    if (mPropertySet->getProperty(kBuddyListKey, list) && list.isIntegerListValue()) {
        for (const int32_t accountID : list.getValueAsIntegerList()) {
            // With 7 already a buddy, the list 7, 9 adds only 9, so introducing the account again
            // does not add its buddies twice.
            if (!service->isBuddy(accountID))
                service->addBuddy(accountID);
        }
    }
    ValueData ignored;
    if (mPropertySet->getProperty(kIgnoreListKey, ignored) && ignored.isIntegerListValue()) {
        for (const int32_t accountID : ignored.getValueAsIntegerList()) {
            if (!service->isIgnored(accountID))
                service->addIgnore(accountID);
        }
    }
}

NetworkCommand* AccountCommand_IntroduceAccount::clone() const
{
    auto* copy = new AccountCommand_IntroduceAccount;
    copyFrom(*copy);
    return copy;
}

void AccountCommand_IntroduceAccount::copyFrom(NetworkCommand& target) const
{
    AccountCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountCommand_IntroduceAccount*>(&target);
    hv_assert_quoted(command, "clone");
    command->mAccountName = mAccountName;
    command->mGender = mGender;
    // The clone's constructor has made an empty set, which stays in place when the source has
    // none.
    if (mPropertySet)
        command->setProperties(*mPropertySet);
}

void AccountCommand_IntroduceAccount::describe(std::string& text) const
{
    text += "Introduce Account Command\n";
    AccountCommand::describe(text);
    text += "AccountName: " + mAccountName + "\n";
    const int32_t count = mPropertySet ? mPropertySet->getNumProperties() : 0;
    text += "Properties: " + std::to_string(count) + " of them\n";
    text += "Gender: " + std::to_string(mGender) + "\n";
}

void AccountCommand_IntroduceAccount::setProperties(const PropertySet& properties)
{
    // Recreates the set that a read with the null marker took away. Otherwise the new properties
    // are merged into what the command already holds.
    if (!mPropertySet)
        mPropertySet = std::make_unique<PropertySet>();
    mPropertySet->mergeFrom(properties);
}
