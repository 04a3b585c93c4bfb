/*
 * Reads and writes the notice that an adjourned game is gone, and has the lobby service remove it
 * when executed.
 */
#include "common/networking/lobby_command/lobbycommand_removeadjournedgame.h"

#include "common/all/annotatestream.h"
#include "common/networking/lobbyservice.h"

bool LobbyCommand_RemoveAdjournedGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The game's layers are the whole content, so the ending follows at once.
    return readGameLayers(stream, version) && endReading(stream);
}

BinaryStream& LobbyCommand_RemoveAdjournedGame::convertComponentToData(BinaryStream& stream) const
{
    writeGameLayers(stream);
    annotateStream(stream, "Ending LobbyCommand_RemoveAdjournedGame\n");
    return endWriting(stream);
}

bool LobbyCommand_RemoveAdjournedGame::execute()
{
    // The match and game IDs together name the game to remove; the account plays no part.
    LobbyService::instance()->removeAdjournedGame(getMatchID(), getGameID());
    return true;
}

NetworkCommand* LobbyCommand_RemoveAdjournedGame::clone() const
{
    auto* copy = new LobbyCommand_RemoveAdjournedGame;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_RemoveAdjournedGame::describe(std::string& text) const
{
    describeGame(text, "Remove Adjourned Game Account Command\n");
}
