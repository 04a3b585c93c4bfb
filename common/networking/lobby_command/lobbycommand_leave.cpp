/*
 * Turns a leave into stream data and back, and applies a received one to the client's lobby model.
 * execute posts the display action first, then removes the member and signals the changed
 * participants. The reader also takes the older layout, while the writer knows only the current
 * one with the explanation code.
 */
#include "common/networking/lobby_command/lobbycommand_leave.h"

#include "common/account/account.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

namespace {

// An account left a group.
constexpr int32_t kLeftGroupAction = 6;

} // namespace

bool LobbyCommand_Leave::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mGroupID))
        return false;
    if (version < 2) {
        // Older senders wrote a text here, which the client has no use for.
        std::string dropped;
        // The text stands where version 2 has the code, so it must be read to get past it.
        // mExplanation is untouched and stays 0 in a new command.
        return stream.readString(dropped) && endReading(stream);
    }
    return stream.readInt(mExplanation) && endReading(stream);
}

BinaryStream& LobbyCommand_Leave::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_Leave\n");
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Explanation: ");
    stream.writeInt(mExplanation);
    annotateStream(stream, "Ending LobbyCommand_Leave\n");
    return endWriting(stream);
}

bool LobbyCommand_Leave::execute()
{
    Lobby* lobby = LobbyService::instance()->getLobby(mGroupID);
    // A group the client doesn't know needs no change, so the command ends without a notice or a
    // log entry.
    if (!lobby)
        return true;
    auto* notice = new DisplayAction(kLeftGroupAction);
    notice->addArg(mGroupID);
    notice->addArg(getAccountID());
    notice->addArg(mExplanation);
    ClientApplication::instance()->postDisplayAction(notice);
    lobby->removeMember(getAccountID());
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    if (me && me->getID() == getAccountID())
        lobby->deleteChildren();
    // Comes after both removals, so the signal follows the finished change.
    lobby->emitUpdateParticipants();
    return true;
}

NetworkCommand* LobbyCommand_Leave::clone() const
{
    auto* copy = new LobbyCommand_Leave;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_Leave::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    // A target of another type is no error here: it gets the fields of LobbyCommand and nothing
    // more.
    if (auto* command = dynamic_cast<LobbyCommand_Leave*>(&target)) {
        command->mGroupID = mGroupID;
        command->mExplanation = mExplanation;
    }
}

void LobbyCommand_Leave::describe(std::string& text) const
{
    text += "Leave Lobby Command\n";
    LobbyCommand::describe(text);
    text += "GroupID: " + std::to_string(mGroupID) + "\n\n";
}
