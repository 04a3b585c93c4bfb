/*
 * Switches the client to the group named by the service. The command carries a single group id;
 * executing it posts a display action with that id and, if the lobby service knows the group, also
 * makes its lobby the application's current one.
 */
#include "common/networking/lobby_command/lobbycommand_changelobbydisplay.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/lobbyservice.h"

namespace {

constexpr int32_t kShowGroupAction = 70;

} // namespace

bool LobbyCommand_ChangeLobbyDisplay::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The group id is only read here; whether such a group exists is not checked until execute.
    return readLayers(stream, version) && stream.readInt(mGroupID) && endReading(stream);
}

BinaryStream& LobbyCommand_ChangeLobbyDisplay::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_ChangeLobbyDisplay\n");
    annotateStream(stream, "GroupID ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_ChangeLobbyDisplay\n");
    return endWriting(stream);
}

bool LobbyCommand_ChangeLobbyDisplay::execute()
{
    // Posted even for a group the lobby service does not know, and before the current lobby is
    // changed.
    auto* show = new DisplayAction(kShowGroupAction);
    show->addArg(mGroupID);
    ClientApplication::instance()->postDisplayAction(show);
    // For an unknown group the current lobby stays as it was, and the command still returns true.
    if (Lobby* lobby = LobbyService::instance()->getLobby(mGroupID))
        ClientApplication::instance()->setLobby(lobby);
    return true;
}

NetworkCommand* LobbyCommand_ChangeLobbyDisplay::clone() const
{
    auto* copy = new LobbyCommand_ChangeLobbyDisplay;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_ChangeLobbyDisplay::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_ChangeLobbyDisplay*>(&target);
    // Guards the assignment below, as the cast yields null for another class.
    hv_assert(command);
    command->mGroupID = mGroupID;
}

void LobbyCommand_ChangeLobbyDisplay::describe(std::string& text) const
{
    text += "Change Lobby display Lobby Command\n";
    LobbyCommand::describe(text);
    // Added after the base description, so the group id closes the text.
    text += "Group ID: " + std::to_string(mGroupID) + "\n";
}
