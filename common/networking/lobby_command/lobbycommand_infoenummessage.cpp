/*
 * Shows a numbered notice in the current lobby, with up to two optional arguments. Each argument
 * is a ValueData owned by the command and is null until a setter, a copy or the stream provides
 * it. On execute the number and the arguments present go into a display action for the client, or
 * nothing happens if there is no current lobby.
 */
#include "common/networking/lobby_command/lobbycommand_infoenummessage.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"

namespace {

constexpr int32_t kLobbyNoticeAction = 97;

// The argument, created when absent.
ValueData& ensureArgument(std::unique_ptr<ValueData>& argument)
{
    // An existing argument is reused, so setting it again overwrites the same object and does not
    // replace it.
    if (!argument)
        argument = std::make_unique<ValueData>();
    return *argument;
}

// Prints a placeholder for an absent argument, since there is no object to call describe on.
void describeArgument(std::string& text, const std::unique_ptr<ValueData>& argument)
{
    if (argument)
        argument->describe(text);
    else
        text += "(null)";
}

} // namespace

// Defined here, where ValueData is a complete type; the header only declares it, and the
// unique_ptr members need the full type to delete their objects.
LobbyCommand_InfoEnumMessage::LobbyCommand_InfoEnumMessage() = default;

LobbyCommand_InfoEnumMessage::~LobbyCommand_InfoEnumMessage() = default;

// Both overloads write to the same slot, so a number set after a text takes its place.
void LobbyCommand_InfoEnumMessage::setArg1(int32_t value)
{
    ensureArgument(mArg1).setInteger(value);
}

void LobbyCommand_InfoEnumMessage::setArg1(const std::string& value)
{
    ensureArgument(mArg1).setString(value);
}

void LobbyCommand_InfoEnumMessage::setArg2(int32_t value)
{
    ensureArgument(mArg2).setInteger(value);
}

void LobbyCommand_InfoEnumMessage::setArg2(const std::string& value)
{
    ensureArgument(mArg2).setString(value);
}

bool LobbyCommand_InfoEnumMessage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Both arguments are read in turn, even absent ones, because the writer makes a call for each.
    return readLayers(stream, version) && stream.readInt(mMessage) && readOwnedPointer(stream, mArg1)
           && readOwnedPointer(stream, mArg2) && endReading(stream);
}

BinaryStream& LobbyCommand_InfoEnumMessage::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_InfoEnumMessage\n");
    annotateStream(stream, "Message ");
    stream.writeInt(mMessage);
    annotateStream(stream, "Arg1: ");
    // Passes null when the argument is absent and keeps ownership in the command.
    writeOwnedPointer(stream, mArg1.get());
    annotateStream(stream, "Arg2: ");
    writeOwnedPointer(stream, mArg2.get());
    annotateStream(stream, "Ending LobbyCommand_InfoEnumMessage\n");
    return endWriting(stream);
}

bool LobbyCommand_InfoEnumMessage::execute()
{
    ClientApplication* application = ClientApplication::instance();
    // Without a current lobby the notice is dropped, yet the command still counts as handled.
    if (!application->getLobby())
        return true;
    // An argument of a kind no action carries fails its assertion here.
    auto notice = std::make_unique<DisplayAction>(kLobbyNoticeAction);
    notice->addArg(application->getLobbyGroupID());
    notice->addArg(mMessage);
    // Absent arguments are skipped and leave no gap. With message 12 and only the second argument
    // set, the action holds the group ID, 12 and that argument.
    for (const std::unique_ptr<ValueData>* argument : {&mArg1, &mArg2}) {
        if (*argument)
            notice->addArg(**argument);
    }
    // Gives up the unique_ptr's ownership as the action is posted; until this point an early exit
    // would still free it.
    application->postDisplayAction(notice.release());
    return true;
}

NetworkCommand* LobbyCommand_InfoEnumMessage::clone() const
{
    auto* copy = new LobbyCommand_InfoEnumMessage;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_InfoEnumMessage::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_InfoEnumMessage*>(&target);
    hv_assert(command);
    command->mMessage = mMessage;
    // Copies the value into an object the target owns, so later changes to one command do not
    // reach the other. In a new clone an absent argument stays null.
    if (mArg1)
        ensureArgument(command->mArg1).copyFrom(*mArg1);
    if (mArg2)
        ensureArgument(command->mArg2).copyFrom(*mArg2);
}

void LobbyCommand_InfoEnumMessage::describe(std::string& text) const
{
    text += "Info message Enum display Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Message: " + std::to_string(mMessage);
    text += "\nArg1: ";
    describeArgument(text, mArg1);
    text += "\nArg2: ";
    describeArgument(text, mArg2);
}
