/*
 * Turns a join into stream data and back, and applies a received one to the client's lobby model.
 * The two stream methods must agree on the field order: group, role, password, entry-fee choices.
 * execute finds the group, records where the account now is, posts a display action and then adds
 * the member. clone fills a new command through copyFrom, so a new field belongs there as well as
 * in both stream methods.
 */
#include "common/networking/lobby_command/lobbycommand_join.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

namespace {

// Its arguments are, in order, the group ID, the account ID and the role.
constexpr int32_t kJoinedAction = 5;
// The account property that holds the group the account last joined.
constexpr int32_t kLastGroupKey = 4030;

// False while no account is current, so each join then counts as someone else's.
bool isLocalAccount(int32_t accountID)
{
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    return me && me->getID() == accountID;
}

} // namespace

bool LobbyCommand_Join::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mGroupID) || !stream.readInt(mRole))
        return false;
    // The later fields depend on the sender's version: version 1 ends after the role, version 2
    // adds the password and version 3 the choices. A field the stream lacks keeps the value it
    // had, which in a new command is empty.
    if (version >= 2 && !stream.readString(mPassword))
        return false;
    if (version >= 3 && !ContainerReader<std::vector<int32_t>>(stream).read(mEntryFeeChoices))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_Join::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_Join\n");
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Role: ");
    stream.writeInt(mRole);
    annotateStream(stream, "Password: ");
    stream.writeString(mPassword);
    annotateStream(stream, "EntryFeeChoices");
    ContainerWriter<std::vector<int32_t>>(stream).write(mEntryFeeChoices);
    annotateStream(stream, "Ending LobbyCommand_Join\n");
    return endWriting(stream);
}

bool LobbyCommand_Join::execute()
{
    Lobby* lobby = LobbyService::instance()->getLobby(mGroupID);
    const bool local = isLocalAccount(getAccountID());
    // A missing group is reported as fatal only if the local account is the one joining; the log
    // entry follows for other accounts.
    if (!lobby) {
        if (local)
            fatalError("Join: couldn't get group: %d accountID: %d", mGroupID, getAccountID());
        logError("Join: couldn't get group: %d accountID: %d", mGroupID, getAccountID());
        return true;
    }
    if (local) {
        ClientApplication::instance()->setLobby(lobby);
    } else if (Account* account = AccountRegistry::instance()->find(getAccountID())) {
        ValueData group;
        group.setInteger(mGroupID);
        account->setProperty(kLastGroupKey, group);
    }
    // Replaced before the notice and addMember, so both get the same role. The command itself
    // keeps the new value.
    if (mRole == kInvalidRole)
        mRole = kGeneralRole;
    auto* joined = new DisplayAction(kJoinedAction);
    joined->addArg(mGroupID);
    joined->addArg(getAccountID());
    joined->addArg(mRole);
    ClientApplication::instance()->postDisplayAction(joined);
    lobby->addMember(getAccountID(), mRole);
    // Entering a general room also announces the adjourned games of the account that joined.
    if (lobby->getLobbyType() == Lobby::kGeneralRoomType)
        LobbyService::instance()->announceAdjournedGames(getAccountID());
    lobby->emitUpdateParticipants();
    return true;
}

NetworkCommand* LobbyCommand_Join::clone() const
{
    auto* copy = new LobbyCommand_Join;
    copyFrom(*copy);
    return copy;
}

// The target must be a LobbyCommand_Join or derive from it, which the assertion checks.
void LobbyCommand_Join::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_Join*>(&target);
    hv_assert(command);
    command->mGroupID = mGroupID;
    command->mRole = mRole;
    command->mPassword = mPassword;
    command->mEntryFeeChoices = mEntryFeeChoices;
}

void LobbyCommand_Join::describe(std::string& text) const
{
    text += "Join Lobby Command\n";
    LobbyCommand::describe(text);
    text += "GroupID: " + std::to_string(mGroupID) + "\n";
    text += "RoleType: " + std::to_string(mRole) + "\n";
}
