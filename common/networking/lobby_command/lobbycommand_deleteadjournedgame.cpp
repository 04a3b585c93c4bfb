/*
 * Asks the lobby service to delete an adjourned game. The match, game and account come from the
 * base class, which also supplies the shared stream steps.
 */
#include "common/networking/lobby_command/lobbycommand_deleteadjournedgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/networking/lobbyservice.h"

bool LobbyCommand_DeleteAdjournedGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The same version variable passes through readGameLayers before readCurrentLobbyID receives
    // it, so these calls cannot be swapped.
    return readGameLayers(stream, version) && readCurrentLobbyID(stream, version) && endReading(stream);
}

BinaryStream& LobbyCommand_DeleteAdjournedGame::convertComponentToData(BinaryStream& stream) const
{
    writeGameLayers(stream);
    writeCurrentLobbyID(stream);
    annotateStream(stream, "Ending LobbyCommand_DeleteAdjournedGame\n");
    return endWriting(stream);
}

bool LobbyCommand_DeleteAdjournedGame::execute()
{
    // The current lobby ID is streamed and described but plays no part in the deletion.
    LobbyService::instance()->deleteAdjournedGame(getMatchID(), getGameID(), getAccountID());
    return true;
}

NetworkCommand* LobbyCommand_DeleteAdjournedGame::clone() const
{
    auto* copy = new LobbyCommand_DeleteAdjournedGame;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_DeleteAdjournedGame::describe(std::string& text) const
{
    describeGame(text, "Delete Adjourned Game Lobby Command\n");
    text += "LobbyID: " + std::to_string(getCurrentLobbyID()) + "\n";
}
