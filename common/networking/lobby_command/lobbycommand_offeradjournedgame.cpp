/*
 * Reads and writes an offer to resume an adjourned game, and hands it to the lobby service when
 * executed.
 */
#include "common/networking/lobby_command/lobbycommand_offeradjournedgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/networking/lobbyservice.h"

bool LobbyCommand_OfferAdjournedGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The lobby ID follows the game's layers, and its reader is given the sender's version along
    // with the stream.
    return readGameLayers(stream, version) && readCurrentLobbyID(stream, version) && endReading(stream);
}

BinaryStream& LobbyCommand_OfferAdjournedGame::convertComponentToData(BinaryStream& stream) const
{
    writeGameLayers(stream);
    writeCurrentLobbyID(stream);
    annotateStream(stream, "Ending LobbyCommand_OfferAdjournedGame\n");
    return endWriting(stream);
}

bool LobbyCommand_OfferAdjournedGame::execute()
{
    // The offer is identified by match, game and offering account; the lobby ID isn't passed on.
    LobbyService::instance()->offerResume(getMatchID(), getGameID(), getAccountID());
    return true;
}

NetworkCommand* LobbyCommand_OfferAdjournedGame::clone() const
{
    auto* copy = new LobbyCommand_OfferAdjournedGame;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_OfferAdjournedGame::describe(std::string& text) const
{
    describeGame(text, "Offer Adjourned Game Lobby Command\n");
    text += "LobbyID: " + std::to_string(getCurrentLobbyID()) + "\n";
}
