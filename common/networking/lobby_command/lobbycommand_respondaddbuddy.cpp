/*
 * Moves the answer to a buddy invitation to and from the stream, and on execution posts it to the
 * client application as action 63. After the base layers come three integers, requester, target
 * and answer, and the reader has to take them in the order the writer puts them.
 */
#include "common/networking/lobby_command/lobbycommand_respondaddbuddy.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kBuddyAnswerAction = 63;

} // namespace

bool LobbyCommand_RespondAddBuddy::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // As all three are plain integers, swapping two of these reads would still succeed but
    // exchange, say, requester and target without any error.
    return readLayers(stream, version) && stream.readInt(mRequestingUserID) && stream.readInt(mTargetUserID)
           && stream.readInt(mYesOrNo) && endReading(stream);
}

BinaryStream& LobbyCommand_RespondAddBuddy::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_RespondAddBuddy\n");
    annotateStream(stream, "Requesting UserID: ");
    stream.writeInt(mRequestingUserID);
    annotateStream(stream, "Target UserID: ");
    stream.writeInt(mTargetUserID);
    annotateStream(stream, "Yes or no: ");
    stream.writeInt(mYesOrNo);
    annotateStream(stream, "Ending LobbyCommand_RespondAddBuddy\n");
    return endWriting(stream);
}

bool LobbyCommand_RespondAddBuddy::execute()
{
    // The answer is posted unchanged: a value of 2 goes out as 2, so the 0 or 1 meaning is left to
    // whoever handles the action.
    ClientApplication::instance()->postAction(
        kBuddyAnswerAction, getAccountID(), mRequestingUserID, mTargetUserID, mYesOrNo);
    return true;
}

NetworkCommand* LobbyCommand_RespondAddBuddy::clone() const
{
    auto* copy = new LobbyCommand_RespondAddBuddy;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_RespondAddBuddy::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_RespondAddBuddy*>(&target);
    // The cast gives null for a target of another class, and the assertion catches that before the
    // fields are written.
    hv_assert(command);
    command->mRequestingUserID = mRequestingUserID;
    command->mTargetUserID = mTargetUserID;
    command->mYesOrNo = mYesOrNo;
}

void LobbyCommand_RespondAddBuddy::describe(std::string& text) const
{
    text += "Respond Add Buddy Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Requesting User ID: " + std::to_string(mRequestingUserID) + "\n";
    text += "Target User ID: " + std::to_string(mTargetUserID) + "\n";
    text += "Yes or no: " + std::to_string(mYesOrNo) + "\n";
}
