/*
 * Carries a list of account ids and names in one message and applies it on arrival. The sender
 * fills the two lists through addAccount; writing packs them into an inner stream, which
 * AccountListBlock puts into the outer one. Reading reverses this, and execute then names the
 * accounts and posts a display action for each pair. The two lists are matched by position, so
 * their order must survive every step.
 */
#include "common/networking/account_command/accountcommand_bulkbriefintroduceaccount.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/account_command/accountlistblock.h"

namespace {

constexpr int32_t kNameKnownAction = 67;

} // namespace

bool AccountCommand_BulkBriefIntroduceAccount::reconstructComponentFromData(BinaryStream& stream)
{
    // Emptied before anything can fail, so a bad header or block leaves no accounts from an
    // earlier read.
    mAccountIDs.clear();
    mNames.clear();
    int32_t version = 0;
    BinaryStream inner;
    // The chain stops at the first failure. Ids come before names, as in convertComponentToData;
    // both are read from the inner stream, while endReading closes the layer on the outer one.
    return readLayers(stream, version) && AccountListBlock::read(stream, inner)
           && ContainerReader<std::vector<int32_t>>(inner).read(mAccountIDs)
           && ContainerReader<std::vector<std::string>>(inner).read(mNames) && endReading(stream);
}

BinaryStream& AccountCommand_BulkBriefIntroduceAccount::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting AccountCommand_BulkBriefIntroduceAccount\n");
    BinaryStream inner;
    ContainerWriter<std::vector<int32_t>>(inner).write(mAccountIDs);
    ContainerWriter<std::vector<std::string>>(inner).write(mNames);
    AccountListBlock::write(stream, inner);
    annotateStream(stream, "Ending AccountCommand_BulkBriefIntroduceAccount\n");
    return endWriting(stream);
}

bool AccountCommand_BulkBriefIntroduceAccount::execute()
{
    // Lists from a stream may differ in length. With 3 ids and 2 names, two accounts are handled
    // and the third id is passed over.
    for (size_t i = 0; i < mAccountIDs.size() && i < mNames.size(); ++i) {
        Account* account = AccountRegistry::instance()->findOrCreate(mAccountIDs[i]);
        hv_assert(account);
        account->setName(mNames[i]);
        auto* known = new DisplayAction(kNameKnownAction);
        known->addArg(mAccountIDs[i]);
        known->addArg(mNames[i]);
        // Posted after setName, so the account already bears the name when the action goes out.
        // The action is not deleted here.
        ClientApplication::instance()->postDisplayAction(known);
    }
    return true;
}

void AccountCommand_BulkBriefIntroduceAccount::addAccount(int32_t accountID, const std::string& name)
{
    mAccountIDs.push_back(accountID);
    mNames.push_back(name);
}

NetworkCommand* AccountCommand_BulkBriefIntroduceAccount::clone() const
{
    auto* copy = new AccountCommand_BulkBriefIntroduceAccount;
    copyFrom(*copy);
    return copy;
}

void AccountCommand_BulkBriefIntroduceAccount::copyFrom(NetworkCommand& target) const
{
    AccountCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountCommand_BulkBriefIntroduceAccount*>(&target);
    hv_assert_quoted(command, "clone");
    command->mAccountIDs = mAccountIDs;
    command->mNames = mNames;
}

void AccountCommand_BulkBriefIntroduceAccount::describe(std::string& text) const
{
    text += "Bulk Introduce Account Command\n";
    AccountCommand::describe(text);
    // Counts ids, which can exceed the number of pairs execute handles.
    text += "Accounts: " + std::to_string(mAccountIDs.size()) + " of them\n";
}
