/*
 * Reports to the client that the game service failed a match. The group, the type of error and an
 * explanation are read from the stream, and execute posts them as one action. The lobby itself is
 * not changed.
 */
#include "common/networking/lobby_command/lobbycommand_gameserviceerror.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/networking/lobbyservice.h"

namespace {

constexpr int32_t kGameServiceErrorAction = 26;

// Turns a type into a line for describe. Type 3 gives the login line, while a number outside the
// three constants, such as the initial 0, falls to the invalid line. Each text starts with a line
// break because describe puts it straight after the explanation.
const char* errorTypeLine(int32_t type)
{
    switch (type) {
    case LobbyCommand_GameServiceError::kConnectionError:
        return "\nType of Error: Connection Error";
    case LobbyCommand_GameServiceError::kLoginError:
        return "\nType of Error: Game Service Login Error";
    case LobbyCommand_GameServiceError::kConnectionLostError:
        return "\nType of Error: Game Lost Service Error";
    default:
        return "\nType of Error: INVALID Error";
    }
}

} // namespace

bool LobbyCommand_GameServiceError::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Group, type and explanation must be read in the order they are written. The type is not
    // checked, so an unknown number is still accepted.
    return readLayers(stream, version) && stream.readInt(mGroupID) && stream.readInt(mType)
           && stream.readString(mExplanation) && endReading(stream);
}

BinaryStream& LobbyCommand_GameServiceError::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_GameServiceError\n");
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Type: ");
    stream.writeInt(mType);
    annotateStream(stream, "Explanation: ");
    stream.writeString(mExplanation);
    annotateStream(stream, "Ending LobbyCommand_GameServiceError\n");
    return endWriting(stream);
}

bool LobbyCommand_GameServiceError::execute()
{
    const Lobby* lobby = LobbyService::instance()->getLobby(mGroupID);
    // The lobby is fetched just for this assertion: the group is expected to exist here when the
    // error arrives.
    hv_assert(lobby);
    // Passes the raw type number, not the wording from errorTypeLine, which serves describe alone.
    ClientApplication::instance()->postAction(kGameServiceErrorAction, mGroupID, mType, mExplanation);
    return true;
}

NetworkCommand* LobbyCommand_GameServiceError::clone() const
{
    auto* copy = new LobbyCommand_GameServiceError;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_GameServiceError::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_GameServiceError*>(&target);
    hv_assert(command);
    // These three fields mirror those in the stream methods; one left out here would be missing
    // from clones.
    command->mGroupID = mGroupID;
    command->mType = mType;
    command->mExplanation = mExplanation;
}

void LobbyCommand_GameServiceError::describe(std::string& text) const
{
    text += "GameServiceError Lobby Command\n";
    LobbyCommand::describe(text);
    text += "GroupID: " + std::to_string(mGroupID) + "\n";
    text += "Explanation: " + mExplanation;
    text += errorTypeLine(mType);
}
