/*
 * Carries ids, names, genders and property sets of many accounts as four parallel lists.
 * addAccount fills them, and writing packs them into an inner stream that AccountListBlock places
 * in the message. After reading, execute passes each complete row to
 * AccountCommand_IntroduceAccount::introduce, so accounts are updated and announced just as by the
 * single command. The property sets are owned by the command and copied whenever they enter it
 * from a caller or pass to a clone.
 */
#include "common/networking/account_command/accountcommand_bulkintroduceaccount.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/networking/account_command/accountcommand_introduceaccount.h"
#include "common/networking/account_command/accountlistblock.h"

#include <algorithm>

bool AccountCommand_BulkIntroduceAccount::reconstructComponentFromData(BinaryStream& stream)
{
    // Cleared up front so that a read failing in the header or block does not leave rows of an
    // earlier message behind.
    mAccountIDs.clear();
    mNames.clear();
    mGenders.clear();
    mPropertySets.clear();
    int32_t version = 0;
    BinaryStream inner;
    // The four lists must be read in the order they are written, since nothing here tells the two
    // integer lists apart except their position.
    return readLayers(stream, version) && AccountListBlock::read(stream, inner)
           && ContainerReader<std::vector<int32_t>>(inner).read(mAccountIDs)
           && ContainerReader<std::vector<std::string>>(inner).read(mNames)
           && ContainerReader<std::vector<int32_t>>(inner).read(mGenders)
           && ContainerReader<std::vector<std::unique_ptr<PropertySet>>>(inner).read(mPropertySets)
           && endReading(stream);
}

BinaryStream& AccountCommand_BulkIntroduceAccount::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting AccountCommand_BulkIntroduceAccount\n");
    BinaryStream inner;
    ContainerWriter<std::vector<int32_t>>(inner).write(mAccountIDs);
    ContainerWriter<std::vector<std::string>>(inner).write(mNames);
    ContainerWriter<std::vector<int32_t>>(inner).write(mGenders);
    ContainerWriter<std::vector<std::unique_ptr<PropertySet>>>(inner).write(mPropertySets);
    AccountListBlock::write(stream, inner);
    annotateStream(stream, "Ending AccountCommand_BulkIntroduceAccount\n");
    return endWriting(stream);
}

bool AccountCommand_BulkIntroduceAccount::execute()
{
    // Only rows present in all four lists are used. Sizes 3, 3, 2 and 3 give a count of 2, so no
    // index runs past the shortest list.
    const size_t count =
        std::min({mAccountIDs.size(), mNames.size(), mGenders.size(), mPropertySets.size()});
    for (size_t i = 0; i < count; ++i) {
        const PropertySet* propertySet = mPropertySets[i].get();
        // introduce takes the set by reference, so a null entry must not reach the dereference
        // below.
        hv_assert(propertySet);
        // The static helper does not fill the buddy and ignore lists; that happens only in the
        // single command's execute.
        AccountCommand_IntroduceAccount::introduce(mAccountIDs[i], mNames[i], mGenders[i], *propertySet);
    }
    return true;
}

void AccountCommand_BulkIntroduceAccount::addAccount(int32_t accountID, const std::string& name, int32_t gender,
                                                     const PropertySet& properties)
{
    mAccountIDs.push_back(accountID);
    mNames.push_back(name);
    mGenders.push_back(gender);
    auto copy = std::make_unique<PropertySet>();
    // Merging into a fresh set makes the copy, so the caller's set may change or go away
    // afterwards.
    copy->mergeFrom(properties);
    mPropertySets.push_back(std::move(copy));
}

NetworkCommand* AccountCommand_BulkIntroduceAccount::clone() const
{
    auto* copy = new AccountCommand_BulkIntroduceAccount;
    copyFrom(*copy);
    return copy;
}

void AccountCommand_BulkIntroduceAccount::copyFrom(NetworkCommand& target) const
{
    AccountCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountCommand_BulkIntroduceAccount*>(&target);
    hv_assert_quoted(command, "clone");
    command->mAccountIDs = mAccountIDs;
    command->mNames = mNames;
    command->mGenders = mGenders;
    // The loop appends, so sets already in the target would otherwise shift the new ones out of
    // line with the ids.
    command->mPropertySets.clear();
    for (const auto& set : mPropertySets) {
        // A list of unique_ptr cannot be assigned like the other three, so the sets are rebuilt
        // one by one.
        auto copy = std::make_unique<PropertySet>();
        copy->mergeFrom(*set);
        command->mPropertySets.push_back(std::move(copy));
    }
}

void AccountCommand_BulkIntroduceAccount::describe(std::string& text) const
{
    text += "Bulk Introduce Account Command\n";
    AccountCommand::describe(text);
    text += "Accounts: " + std::to_string(mAccountIDs.size()) + " of them\n";
}
