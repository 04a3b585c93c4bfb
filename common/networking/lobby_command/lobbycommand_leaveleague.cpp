/*
 * Wraps the complete stream form of a LobbyCommand_Leave in a header and an ending of its own.
 */
#include "common/networking/lobby_command/lobbycommand_leaveleague.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"

bool LobbyCommand_LeaveLeague::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The base call already ends its own part with endReading; the second endReading belongs to
    // the outer header.
    return readHeader(stream, version) && LobbyCommand_Leave::reconstructComponentFromData(stream)
           && endReading(stream);
}

BinaryStream& LobbyCommand_LeaveLeague::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LobbyCommand_LeaveLeague\n");
    LobbyCommand_Leave::convertComponentToData(stream);
    annotateStream(stream, "Ending LobbyCommand_LeaveLeague\n");
    return endWriting(stream);
}
