/*
 * Wraps the complete stream form of a LobbyCommand_Join in a header and an ending of its own.
 */
#include "common/networking/lobby_command/lobbycommand_joinleague.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"

bool LobbyCommand_JoinLeague::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The base call already ends its own part with endReading; the second endReading belongs to
    // the outer header.
    return readHeader(stream, version) && LobbyCommand_Join::reconstructComponentFromData(stream)
           && endReading(stream);
}

BinaryStream& LobbyCommand_JoinLeague::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LobbyCommand_JoinLeague\n");
    LobbyCommand_Join::convertComponentToData(stream);
    annotateStream(stream, "Ending LobbyCommand_JoinLeague\n");
    return endWriting(stream);
}
