/*
 * Adds a whole list of members to a lobby in one step and announces them to the client. The
 * members are kept in a map from role to account ids, which the stream carries as one list per
 * role, from the general to the staff role, followed by the group id. Executing the command
 * flattens the map into two parallel lists for the display action while it fills the lobby.
 */
#include "common/networking/lobby_command/lobbycommand_bulkjoin.h"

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

constexpr int32_t kMembersAnnouncedAction = 56;

// Indexed by role - 1, so the labels must stay in role order, with the first role numbered 1 and
// one label for each role written.
constexpr const char* kBulkRoleLabels[] = {"General Roles:\n", "Player Roles:\n", "Observer Roles:\n",
                                           "Moderator Roles:\n", "Staff Roles:\n"};

} // namespace

bool LobbyCommand_BulkJoin::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version))
        return false;
    // Clears members left from earlier use, but only once the layers are read; if those fail, the
    // old map stays.
    mRoles.clear();
    for (int32_t role = kGeneralRole; role <= kStaffRole; ++role) {
        // Indexing creates the entry, so after a full read each role in the range has a key, even
        // with an empty list.
        if (!ContainerReader<std::vector<int32_t>>(stream).read(mRoles[role]))
            return false;
    }
    return stream.readInt(mGroupID) && endReading(stream);
}

BinaryStream& LobbyCommand_BulkJoin::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_BulkJoin\n");
    for (int32_t role = kGeneralRole; role <= kStaffRole; ++role) {
        annotateStream(stream, kBulkRoleLabels[role - 1]);
        // A role without an entry is still written, as an empty list, because the reader expects a
        // list for each role. Using find also leaves the map unchanged, as this const method
        // requires.
        const auto found = mRoles.find(role);
        ContainerWriter<std::vector<int32_t>>(stream).write(found == mRoles.end() ? std::vector<int32_t>()
                                                                                    : found->second);
    }
    annotateStream(stream, "GroupID:\n");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_BulkJoin\n");
    return endWriting(stream);
}

bool LobbyCommand_BulkJoin::execute()
{
    Lobby* lobby = LobbyService::instance()->getLobby(mGroupID);
    // The lobby is used below without another test, so this call must not return. The group
    // therefore has to be known before its members arrive.
    if (!lobby)
        fatalError("BulkJoin: couldn't get group: %d", mGroupID);
    IntegerList accountIDs;
    IntegerList roles;
    // Position i in both lists describes one member. With role 1 holding 7 and 9 and role 2
    // holding 4, the lists become 7, 9, 4 and 1, 1, 2.
    for (const auto& [role, members] : mRoles) {
        for (const int32_t accountID : members) {
            accountIDs.push_back(accountID);
            roles.push_back(role);
            lobby->addMember(accountID, role);
        }
    }
    auto* announced = new DisplayAction(kMembersAnnouncedAction);
    announced->addArg(mGroupID);
    announced->addArg(accountIDs);
    announced->addArg(roles);
    ClientApplication::instance()->postDisplayAction(announced);
    // Comes after the loop, so the lobby sends one update for the whole batch, not one per member.
    lobby->emitUpdateParticipants();
    return true;
}

NetworkCommand* LobbyCommand_BulkJoin::clone() const
{
    auto* copy = new LobbyCommand_BulkJoin;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_BulkJoin::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_BulkJoin*>(&target);
    hv_assert(command);
    command->mRoles = mRoles;
    command->mGroupID = mGroupID;
}

void LobbyCommand_BulkJoin::describe(std::string& text) const
{
    text += "Bulk Join Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Group ID: " + std::to_string(mGroupID) + "\n";
    for (const auto& [role, members] : mRoles) {
        for (const int32_t accountID : members)
            text += "AccountID: " + std::to_string(accountID) + ", role: " + std::to_string(role) + "\n";
    }
}
