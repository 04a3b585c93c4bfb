/*
 * Reads and writes one adjourned game with its players and, when run, stores it in the
 * LobbyService. The match and game ids belong to the layers that AdjournedGameCommand handles;
 * only the player list is added here.
 */
#include "common/networking/lobby_command/lobbycommand_adjournedgame.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/networking/lobbyservice.h"

bool LobbyCommand_AdjournedGame::reconstructComponentFromData(BinaryStream& stream)
{
    // Emptied before anything is read, so a reused command does not keep the players of an earlier
    // game even if the header fails.
    mPlayers.clear();
    int32_t version = 0;
    return readGameLayers(stream, version) && ContainerReader<std::vector<int32_t>>(stream).read(mPlayers)
           && endReading(stream);
}

BinaryStream& LobbyCommand_AdjournedGame::convertComponentToData(BinaryStream& stream) const
{
    writeGameLayers(stream);
    ContainerWriter<std::vector<int32_t>>(stream).write(mPlayers);
    annotateStream(stream, "Ending LobbyCommand_AdjournedGame\n");
    return endWriting(stream);
}

bool LobbyCommand_AdjournedGame::execute()
{
    // Match id and game id together identify the game; the player list is passed as it stands,
    // even when empty.
    LobbyService::instance()->setAdjournedGame({getMatchID(), getGameID()}, mPlayers);
    return true;
}

NetworkCommand* LobbyCommand_AdjournedGame::clone() const
{
    auto* copy = new LobbyCommand_AdjournedGame;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AdjournedGame::copyFrom(NetworkCommand& target) const
{
    // The base copies its part first; the players then replace those the target had.
    AdjournedGameCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AdjournedGame*>(&target);
    hv_assert(command);
    command->mPlayers = mPlayers;
}

void LobbyCommand_AdjournedGame::describe(std::string& text) const
{
    describeGame(text, "Adjourned Game Account Command\n");
    for (const int32_t player : mPlayers)
        text += "AccountID: " + std::to_string(player) + "\n";
}
