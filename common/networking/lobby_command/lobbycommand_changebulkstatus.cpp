/*
 * Updates the status of many accounts with one command. Account ids and statuses lie in two lists
 * paired by position, both on the stream and in memory. Executing the command passes each pair to
 * applyStatus, which changes the account and posts one display action for it.
 */
#include "common/networking/lobby_command/lobbycommand_changebulkstatus.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"

namespace {

constexpr int32_t kStatusChangedAction = 25;

} // namespace

bool LobbyCommand_ChangeBulkStatus::reconstructComponentFromData(BinaryStream& stream)
{
    // Both lists are emptied before anything is read, so a failure in the layers leaves no old
    // pairs behind.
    mAccountIDs.clear();
    mStatuses.clear();
    int32_t version = 0;
    return readLayers(stream, version) && ContainerReader<std::vector<int32_t>>(stream).read(mAccountIDs)
           && ContainerReader<std::vector<int32_t>>(stream).read(mStatuses) && endReading(stream);
}

BinaryStream& LobbyCommand_ChangeBulkStatus::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_ChangeBulkStatus\n");
    // Each list is written on its own, so the stream format itself does not force equal lengths.
    ContainerWriter<std::vector<int32_t>>(stream).write(mAccountIDs);
    ContainerWriter<std::vector<int32_t>>(stream).write(mStatuses);
    annotateStream(stream, "Ending LobbyCommand_ChangeBulkStatus\n");
    return endWriting(stream);
}

void LobbyCommand_ChangeBulkStatus::applyStatus(int32_t accountID, int32_t status, bool bulk)
{
    Account* account = AccountRegistry::instance()->find(accountID);
    // Returns before the action is created, so nothing is posted for an account the registry does
    // not know.
    if (!account)
        return;
    // The status is stored before the action is posted, so a receiver that looks up the account
    // finds the new value.
    account->setStatus(status);
    auto* changed = new DisplayAction(kStatusChangedAction);
    changed->addArg(accountID);
    changed->addArg(status);
    changed->addArg(bulk);
    ClientApplication::instance()->postDisplayAction(changed);
}

bool LobbyCommand_ChangeBulkStatus::execute()
{
    // Stops at the end of the shorter list: with three accounts and two statuses, the third
    // account is left alone. If an account appears twice, the later status wins.
    for (size_t i = 0; i < mAccountIDs.size() && i < mStatuses.size(); ++i)
        applyStatus(mAccountIDs[i], mStatuses[i], true);
    return true;
}

void LobbyCommand_ChangeBulkStatus::addStatus(int32_t accountID, int32_t status)
{
    // Both lists grow together, which keeps the pairs aligned.
    mAccountIDs.push_back(accountID);
    mStatuses.push_back(status);
}

NetworkCommand* LobbyCommand_ChangeBulkStatus::clone() const
{
    auto* copy = new LobbyCommand_ChangeBulkStatus;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_ChangeBulkStatus::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_ChangeBulkStatus*>(&target);
    hv_assert(command);
    command->mAccountIDs = mAccountIDs;
    command->mStatuses = mStatuses;
}

void LobbyCommand_ChangeBulkStatus::describe(std::string& text) const
{
    text += "Change Bulk Status Lobby Command\n";
    LobbyCommand::describe(text);
}
