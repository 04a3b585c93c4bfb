/*
 * Carries a list of closed groups and takes each known one out of the client's lobby model. For
 * each group, execute posts a notice, moves the client out of it if it is the current one, deletes
 * it and then has its container signal the change. That order matters because the earlier steps
 * still use the group that the deletion destroys.
 */
#include "common/networking/lobby_command/lobbycommand_removegroups.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

namespace {

// Its arguments are, in order, the container's group ID and the ID of the removed group.
constexpr int32_t kGroupRemovedAction = 4;

} // namespace

bool LobbyCommand_RemoveGroups::reconstructComponentFromData(BinaryStream& stream)
{
    // Cleared before anything is read, so a failure in the layers leaves an empty list, not the
    // previous one.
    mGroupIDs.clear();
    int32_t version = 0;
    return readLayers(stream, version) && ContainerReader<std::vector<int32_t>>(stream).read(mGroupIDs)
           && endReading(stream);
}

BinaryStream& LobbyCommand_RemoveGroups::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_RemoveGroups\n");
    ContainerWriter<std::vector<int32_t>>(stream).write(mGroupIDs);
    annotateStream(stream, "Ending LobbyCommand_RemoveGroups\n");
    return endWriting(stream);
}

bool LobbyCommand_RemoveGroups::execute()
{
    ClientApplication* application = ClientApplication::instance();
    for (const int32_t groupID : mGroupIDs) {
        // Looked up inside the loop, since deleting one group takes its children along and
        // pointers collected beforehand could dangle.
        Lobby* lobby = LobbyService::instance()->getLobby(groupID);
        if (!lobby)
            continue;
        // Fetched now because it is needed after the group is deleted, when the group can no
        // longer be asked.
        Lobby* container = lobby->getContainer();
        auto* removed = new DisplayAction(kGroupRemovedAction);
        // A group without a container is reported with 0 in the container's place.
        removed->addArg(container ? container->getGroupID() : 0);
        removed->addArg(groupID);
        application->postDisplayAction(removed);
        if (application->getLobby() == lobby) {
            // Without a container the client shows no group until it is told
            // which one to show.
            if (container)
                application->setLobby(container);
            else
                application->clearLobbyIfCurrent(lobby);
        }
        // Must stay below the comparison and the switch above, which both use this pointer.
        delete lobby;
        if (container)
            container->emitUpdateChildren();
    }
    return true;
}

NetworkCommand* LobbyCommand_RemoveGroups::clone() const
{
    auto* copy = new LobbyCommand_RemoveGroups;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_RemoveGroups::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    // The target must be a LobbyCommand_RemoveGroups, which the assertion checks before the list
    // is replaced.
    auto* command = dynamic_cast<LobbyCommand_RemoveGroups*>(&target);
    hv_assert(command);
    command->mGroupIDs = mGroupIDs;
}

void LobbyCommand_RemoveGroups::describe(std::string& text) const
{
    text += "Remove Groups Lobby Command\n";
    LobbyCommand::describe(text);
    for (const int32_t groupID : mGroupIDs)
        text += "GroupID: " + std::to_string(groupID) + "\n";
}
