/*
 * Carries a guild invitation over the lobby stream and, on the client whose account is the target,
 * turns it into a posted action. Reader and writer share one field order, so they have to change
 * together. Copies are made through copyFrom, which clone calls on a new object.
 */
#include "common/networking/lobby_command/lobbycommand_asktojoinguild.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kGuildInvitationAction = 91;

} // namespace

bool LobbyCommand_AskToJoinGuild::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first failed read, and the fields read before it keep their new
    // values.
    return readLayers(stream, version) && stream.readInt(mGuildID) && stream.readInt(mTargetAccountID)
           && stream.readInt(mExtraValue) && endReading(stream);
}

BinaryStream& LobbyCommand_AskToJoinGuild::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AskToJoinGuild\n");
    stream.writeInt(mGuildID);
    stream.writeInt(mTargetAccountID);
    stream.writeInt(mExtraValue);
    annotateStream(stream, "Ending LobbyCommand_AskToJoinGuild\n");
    return endWriting(stream);
}

bool LobbyCommand_AskToJoinGuild::execute()
{
    ClientApplication* application = ClientApplication::instance();
    // Any other client ignores the invitation and still returns true. The account is tested first,
    // so the ids are compared only when there is a current account.
    if (application->getCurrentAccount() && application->getCurrentAccountID() == mTargetAccountID)
        application->postAction(kGuildInvitationAction, getAccountID(), mExtraValue, mGuildID);
    return true;
}

NetworkCommand* LobbyCommand_AskToJoinGuild::clone() const
{
    auto* copy = new LobbyCommand_AskToJoinGuild;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AskToJoinGuild::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AskToJoinGuild*>(&target);
    // The cast gives null for a target of another class, so the check comes before the first use.
    hv_assert(command);
    command->mGuildID = mGuildID;
    command->mTargetAccountID = mTargetAccountID;
    command->mExtraValue = mExtraValue;
}

void LobbyCommand_AskToJoinGuild::describe(std::string& text) const
{
    text += "Ask To Join Guild Lobby Command\n";
    LobbyCommand::describe(text);
}
