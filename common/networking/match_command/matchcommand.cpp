/*
 * Stores, copies and describes the match id on top of the lobby layer, and gives subclasses the
 * helpers they build on. A subclass calls readLayers or writeLayers first, handles its own fields,
 * then ends with endReading or endWriting. In execute, subclasses reach the match through getMatch
 * and the client through postAction.
 */
#include "common/networking/match_command/matchcommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/lobbyservice.h"

bool MatchCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && LobbyCommand::reconstructComponentFromData(stream)
           && stream.readInt(mMatchID) && endReading(stream);
}

BinaryStream& MatchCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting MatchCommand\n");
    LobbyCommand::convertComponentToData(stream);
    annotateStream(stream, "Match ID: ");
    stream.writeInt(mMatchID);
    annotateStream(stream, "Ending MatchCommand\n");
    return endWriting(stream);
}

// Reads the subclass's header and then the complete match layers. The subclass's own part is not
// finished here, so the caller must still read its fields and call endReading.
bool MatchCommand::readLayers(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && MatchCommand::reconstructComponentFromData(stream);
}

BinaryStream& MatchCommand::writeLayers(BinaryStream& stream) const
{
    writeHeader(stream);
    return MatchCommand::convertComponentToData(stream);
}

bool MatchCommand::execute()
{
    hv_assert(false);
    return false;
}

void MatchCommand::translateServerIDs(int32_t fromServer, int32_t toServer)
{
    LobbyCommand::translateServerIDs(fromServer, toServer);
    // The match id is a server id too, so it has to be translated along with what the lobby layer
    // holds.
    mMatchID = translateServerID(mMatchID, fromServer, toServer);
}

NetworkCommand* MatchCommand::clone() const
{
    auto* copy = new MatchCommand;
    copyFrom(*copy);
    return copy;
}

void MatchCommand::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand*>(&target);
    // The target must be a MatchCommand or derived from it; the cast gives null for anything else.
    hv_assert(command);
    command->mMatchID = mMatchID;
}

void MatchCommand::describe(std::string& text) const
{
    LobbyCommand::describe(text);
    text += "Match ID: " + std::to_string(mMatchID) + "\n";
}

Match* MatchCommand::getMatch() const
{
    return LobbyService::instance()->getMatch(mMatchID);
}

void MatchCommand::postAction(int32_t type, std::initializer_list<int32_t> arguments)
{
    auto* action = new DisplayAction(type);
    for (const int32_t argument : arguments)
        action->addArg(argument);
    ClientApplication::instance()->postDisplayAction(action);
}
