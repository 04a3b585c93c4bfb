/*
 * Carries an account id, a property set and a group id, and turns them into a display action when
 * executed. The set is owned through a pointer that can be null after a read, so execute, copyFrom
 * and describe each allow for that. The group id is written and described but does not go into the
 * display action.
 */
#include "common/networking/account_command/accountcommand_getaccountinfo.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"

namespace {

constexpr int32_t kAccountInfoAction = 75;

} // namespace

// A new command starts with an empty set, so writing it unfilled sends an empty set and not the
// null marker.
AccountCommand_GetAccountInfo::AccountCommand_GetAccountInfo() : mPropertySet(std::make_unique<PropertySet>()) {}

bool AccountCommand_GetAccountInfo::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !readOwnedPointer(stream, mPropertySet))
        return false;
    // Version 1 data ends after the property set. The group id is then not read and keeps its
    // value, which is 0 in a new command.
    return (version <= 1 || stream.readInt(mGroupID)) && endReading(stream);
}

BinaryStream& AccountCommand_GetAccountInfo::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting AccountCommand_GetAccountInfo\n");
    annotateStream(stream, "Properties: ");
    writeOwnedPointer(stream, mPropertySet.get());
    annotateStream(stream, "Group ID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending AccountCommand_GetAccountInfo\n");
    return endWriting(stream);
}

bool AccountCommand_GetAccountInfo::execute()
{
    // A command read with the null marker has no set: the empty placeholder
    // keeps the notice from dereferencing null.
    const PropertySet none;
    auto* info = new DisplayAction(kAccountInfoAction);
    info->addArg(getAccountID());
    info->addArg(mPropertySet ? *mPropertySet : none);
    // The set argument is either the command's own or the local placeholder. The action is not
    // deleted here after posting.
    ClientApplication::instance()->postDisplayAction(info);
    return true;
}

NetworkCommand* AccountCommand_GetAccountInfo::clone() const
{
    auto* copy = new AccountCommand_GetAccountInfo;
    copyFrom(*copy);
    return copy;
}

void AccountCommand_GetAccountInfo::copyFrom(NetworkCommand& target) const
{
    AccountCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountCommand_GetAccountInfo*>(&target);
    hv_assert_quoted(command, "clone");
    // A null source leaves the target's set alone. A clone therefore has an empty set where its
    // source had none, and writes differently from it.
    if (mPropertySet)
        command->setProperties(*mPropertySet);
    command->mGroupID = mGroupID;
}

void AccountCommand_GetAccountInfo::describe(std::string& text) const
{
    text += "Get Account Info Account Command\n";
    AccountCommand::describe(text);
    const int32_t count = mPropertySet ? mPropertySet->getNumProperties() : 0;
    text += "Properties: " + std::to_string(count) + " of them\n";
    text += "GroupID: " + std::to_string(mGroupID) + "\n";
}

void AccountCommand_GetAccountInfo::setProperties(const PropertySet& properties)
{
    // Needed after a read that found no set; the merge would otherwise go through a null pointer.
    if (!mPropertySet)
        mPropertySet = std::make_unique<PropertySet>();
    mPropertySet->mergeFrom(properties);
}
