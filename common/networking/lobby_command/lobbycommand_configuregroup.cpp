/*
 * Applies a change of properties to one group. The command owns a property set, filled through
 * setProperty, setPropertySet or the stream; execute merges it into the set of the group's lobby
 * that the kind selects, then tells the client through a display action. The container of the
 * lobby is notified last, once the new properties are in place.
 */
#include "common/networking/lobby_command/lobbycommand_configuregroup.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

namespace {

constexpr int32_t kGroupConfiguredAction = 8;

} // namespace

// Creates the set up front, since reading, writing and copying dereference it without making one.
LobbyCommand_ConfigureGroup::LobbyCommand_ConfigureGroup() : mPropertySet(std::make_unique<PropertySet>()) {}

bool LobbyCommand_ConfigureGroup::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The set comes first, then its kind, then the group, exactly as convertComponentToData writes
    // them; both sides must change together.
    return readLayers(stream, version) && mPropertySet->reconstructComponentFromData(stream)
           && stream.readInt(mPropertySetKind) && stream.readInt(mGroupID) && endReading(stream);
}

BinaryStream& LobbyCommand_ConfigureGroup::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_ConfigureGroup\n");
    mPropertySet->convertComponentToData(stream);
    stream.writeInt(mPropertySetKind);
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_ConfigureGroup\n");
    return endWriting(stream);
}

bool LobbyCommand_ConfigureGroup::execute()
{
    // A group with no lobby here is not a failure: nothing is merged or posted and the result is
    // still true.
    Lobby* lobby = LobbyService::instance()->getLobby(mGroupID);
    if (!lobby)
        return true;
    // Merged before the action is posted, so the lobby already has the new values when the client
    // is told.
    lobby->mergePropertySet(mPropertySetKind, *mPropertySet);
    auto* configured = new DisplayAction(kGroupConfiguredAction);
    // The arguments are positional: group, then properties, then kind.
    configured->addArg(mGroupID);
    configured->addArg(*mPropertySet);
    configured->addArg(mPropertySetKind);
    ClientApplication::instance()->postDisplayAction(configured);
    if (Lobby* container = lobby->getContainer())
        container->emitUpdateChildren();
    return true;
}

bool LobbyCommand_ConfigureGroup::getProperty(int32_t key, ValueData& value) const
{
    hv_assert(mPropertySet);
    return mPropertySet->getProperty(key, value);
}

void LobbyCommand_ConfigureGroup::setProperty(int32_t key, const ValueData& value)
{
    hv_assert(mPropertySet);
    mPropertySet->setProperty(key, value);
}

bool LobbyCommand_ConfigureGroup::hasProperty(int32_t key) const
{
    hv_assert(mPropertySet);
    return mPropertySet->hasProperty(key);
}

bool LobbyCommand_ConfigureGroup::removeProperty(int32_t key)
{
    hv_assert(mPropertySet);
    return mPropertySet->removeProperty(key);
}

NetworkCommand* LobbyCommand_ConfigureGroup::clone() const
{
    // The unique_ptr member rules out an implicit copy constructor, so the copy is built
    // empty-handed and filled by copyFrom.
    auto* copy = new LobbyCommand_ConfigureGroup;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_ConfigureGroup::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_ConfigureGroup*>(&target);
    hv_assert(command);
    // Merges the contents into the target's own set and leaves the pointer alone, so the two
    // commands never share a set.
    command->mPropertySet->mergeFrom(*mPropertySet);
    command->mPropertySetKind = mPropertySetKind;
    command->mGroupID = mGroupID;
}

void LobbyCommand_ConfigureGroup::describe(std::string& text) const
{
    text += "Configure Group Lobby Command\n";
    LobbyCommand::describe(text);
}
