/*
 * Brings groups from a stream into the lobby model and tells the display about them. Reading
 * creates the groups and keeps each one twice: owned in mReadGroups, and as a plain pointer in
 * mLobbyList, which writing, running and describing go through. Running posts the display actions,
 * registers the groups and then gives up ownership of those the service now holds. Groups put in
 * through setLobbyList or addLobby are not owned here.
 */
#include "common/networking/lobby_command/lobbycommand_addgroups.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"

namespace {

constexpr int32_t kGroupAddedAction = 3;
constexpr int32_t kBatchBeginsAction = 57;
constexpr int32_t kBatchEndsAction = 58;
constexpr int32_t kNameKnownAction = 67;

constexpr int32_t kMatchStateKey = 4028;
constexpr int32_t kParticipantNamesKey = 4033;

// For actions without arguments, such as the batch markers; the others are built where they are
// posted.
void postAction(int32_t type)
{
    ClientApplication::instance()->postDisplayAction(new DisplayAction(type));
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares Lobby, and
// deleting through unique_ptr needs the complete type.
LobbyCommand_AddGroups::LobbyCommand_AddGroups() = default;

LobbyCommand_AddGroups::~LobbyCommand_AddGroups() = default;

bool LobbyCommand_AddGroups::reconstructComponentFromData(BinaryStream& stream)
{
    // Both lists are emptied together, since mLobbyList may point at groups that mReadGroups owns
    // and would be left dangling.
    mLobbyList.clear();
    mReadGroups.clear();
    int32_t version = 0;
    int32_t count = 0;
    // A negative count is refused; a count of 0 is valid and gives an empty list.
    if (!readLayers(stream, version) || !stream.readCount(count) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<Lobby> group;
        const bool read = readKnownComponent(stream, group);
        if (group)
            mReadGroups.push_back(std::move(group));
        // One bad group discards the whole list, so no partial one is left behind: a failure on
        // the third of five drops the first two as well.
        if (!read) {
            mLobbyList.clear();
            mReadGroups.clear();
            return false;
        }
        mLobbyList.push_back(mReadGroups.back().get());
    }
    return endReading(stream);
}

BinaryStream& LobbyCommand_AddGroups::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AddGroups\n");
    // The count goes first because the reader uses it to know how many groups follow.
    stream.writeCount(static_cast<int32_t>(mLobbyList.size()));
    for (const Lobby* lobby : mLobbyList)
        writeComponent(stream, *lobby);
    annotateStream(stream, "Ending LobbyCommand_AddGroups\n");
    return endWriting(stream);
}

bool LobbyCommand_AddGroups::execute()
{
    // The markers frame two or more groups; a single group or an empty list goes without them.
    const bool batch = mLobbyList.size() > 1;
    if (batch)
        postAction(kBatchBeginsAction);
    const PropertySet placeholder;
    Lobby* container = nullptr;
    LobbyService* service = LobbyService::instance();
    for (Lobby* lobby : mLobbyList) {
        auto* added = new DisplayAction(kGroupAddedAction);
        added->addArg(lobby->getContainingGroupID());
        added->addArg(lobby->getGroupID());
        added->addArg(lobby->getLobbyType());
        // Kinds count from 1. A missing set is replaced by the empty placeholder so that argument
        // positions stay fixed: after the three ids and types, kind 1 is the fourth argument and
        // kind 2 the fifth.
        for (int32_t kind = 1; kind <= Lobby::kPropertySetCount; ++kind) {
            const PropertySet* set = lobby->getPropertySet(kind);
            added->addArg(set ? *set : placeholder);
        }
        ClientApplication::instance()->postDisplayAction(added);
        if (!container)
            container = lobby->getContainer();
        if (container)
            container->addChild(lobby);
        service->addLobby(lobby);
        ValueData state;
        // This has to follow addLobby, so that a newly announced match can be found. The lookup by
        // id matters because the service may already hold another object for the same group, and
        // it is the registered one that must be marked as started.
        if (lobby->getProperty(1, kMatchStateKey, state) && state.isIntegerValue()
            && state.getValueAsInteger() == Match::kLaunchedState) {
            if (Match* match = service->getMatch(lobby->getGroupID()))
                match->setStarted(true);
        }
        announceNames(*lobby);
    }
    // Groups now registered belong to the model; copies of groups it already
    // held go with this command.
    for (auto& group : mReadGroups) {
        // Compares addresses, not ids: a copy of a registered group has the same id but still
        // belongs to this command. A released entry stays in mReadGroups as null, while mLobbyList
        // keeps its pointer to the group.
        if (service->getLobby(group->getGroupID()) == group.get())
            group.release();
    }
    if (batch)
        postAction(kBatchEndsAction);
    // The container reports its change once, after the loop, when the new children are in place.
    if (container)
        container->emitUpdateChildren();
    return true;
}

// Pairs participant ids and names by position and stops at the end of the shorter list: ids 5, 9,
// 12 with two names give names to 5 and 9 only. Nothing is announced when either list is absent or
// has another type. Each name goes into the account registry before the display hears of it.
void LobbyCommand_AddGroups::announceNames(const Lobby& lobby) const
{
    ValueData ids;
    ValueData names;
    if (!lobby.getProperty(1, Lobby::kParticipantsKey, ids) || !ids.isIntegerListValue()
        || !lobby.getProperty(1, kParticipantNamesKey, names) || !names.isStringListValue())
        return;
    const IntegerList& accountIDs = ids.getValueAsIntegerList();
    const StringList& accountNames = names.getValueAsStringList();
    for (size_t i = 0; i < accountIDs.size() && i < accountNames.size(); ++i) {
        Account* account = AccountRegistry::instance()->findOrCreate(accountIDs[i]);
        hv_assert(account);
        account->setName(accountNames[i]);
        auto* known = new DisplayAction(kNameKnownAction);
        known->addArg(accountIDs[i]);
        known->addArg(accountNames[i]);
        ClientApplication::instance()->postDisplayAction(known);
    }
}

NetworkCommand* LobbyCommand_AddGroups::clone() const
{
    auto* copy = new LobbyCommand_AddGroups;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AddGroups::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AddGroups*>(&target);
    hv_assert(command);
    // The copy shares the groups and owns none of them.
    command->mLobbyList = mLobbyList;
}

void LobbyCommand_AddGroups::describe(std::string& text) const
{
    text += "Add Groups Lobby Command\n";
    LobbyCommand::describe(text);
    for (const Lobby* lobby : mLobbyList)
        text += "GroupID: " + std::to_string(lobby->getGroupID()) + "\n";
}

// Replaces the list with borrowed pointers; the caller must keep the groups alive for as long as
// this command or a copy of it uses them.
void LobbyCommand_AddGroups::setLobbyList(const std::vector<Lobby*>& lobbies)
{
    mLobbyList = lobbies;
}

// The index runs from 0 to getLobbyCount() - 1, so an empty list has no valid index.
Lobby* LobbyCommand_AddGroups::getLobby(int index) const
{
    hv_assert(index >= 0);
    hv_assert(index < (int)mLobbyList.size());
    return mLobbyList[static_cast<size_t>(index)];
}
