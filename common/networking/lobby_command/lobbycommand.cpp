#include "common/networking/lobby_command/lobbycommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

#include <typeinfo>

bool LobbyCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream)
           && stream.readInt(mAccountID) && endReading(stream);
}

BinaryStream& LobbyCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LobbyCommand\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "AccountID: ");
    stream.writeInt(mAccountID);
    annotateStream(stream, "Ending LobbyCommand\n");
    return endWriting(stream);
}

bool LobbyCommand::readLayers(BinaryStream& stream, int32_t& version)
{
    return readHeader(stream, version) && LobbyCommand::reconstructComponentFromData(stream);
}

BinaryStream& LobbyCommand::writeLayers(BinaryStream& stream) const
{
    writeHeader(stream);
    return LobbyCommand::convertComponentToData(stream);
}

void LobbyCommand::translateServerIDs(int32_t fromServer, int32_t toServer)
{
    mAccountID = translateServerID(mAccountID, fromServer, toServer);
}

NetworkCommand* LobbyCommand::clone() const
{
    auto* copy = new LobbyCommand;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand::copyFrom(NetworkCommand& target) const
{
    auto* lobbyCommand = dynamic_cast<LobbyCommand*>(&target);
    hv_assert(lobbyCommand);
    // Every lobby and match command copies through here first, so the target
    // is held to this command's own class once for all of them: a command of
    // a sibling class under a shared base (the buddy and ignore lists, the
    // adjourned-game and match commands) would pass each class's cast to
    // that base and quietly take this command's fields.
    hv_assert_quoted(typeid(target) == typeid(*this), "clone");
    NetworkCommand::copyFrom(target);
    lobbyCommand->mAccountID = mAccountID;
}

void LobbyCommand::describe(std::string& text) const
{
    NetworkCommand::describe(text);
    text += "AccountID: " + std::to_string(mAccountID) + "\n";
}
