/*
 * Carries a yes or no to a resume offer over the network and, when run, hands it to the
 * LobbyService. Reading and writing keep one order: game layers, accept flag, current lobby id.
 * Cloning goes through copyFrom, which leaves the inherited fields to AdjournedGameLobbyCommand
 * and adds the flag.
 */
#include "common/networking/lobby_command/lobbycommand_acceptadjournedgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/networking/lobbyservice.h"

bool LobbyCommand_AcceptAdjournedGame::reconstructComponentFromData(BinaryStream& stream)
{
    // Set by readGameLayers before readCurrentLobbyID takes it; the && chain keeps that order and
    // stops at the first part that fails.
    int32_t version = 0;
    return readGameLayers(stream, version) && stream.readFlag(mAccept) && readCurrentLobbyID(stream, version)
           && endReading(stream);
}

BinaryStream& LobbyCommand_AcceptAdjournedGame::convertComponentToData(BinaryStream& stream) const
{
    writeGameLayers(stream);
    annotateStream(stream, "Accept: ");
    stream.writeFlag(mAccept);
    writeCurrentLobbyID(stream);
    annotateStream(stream, "Ending LobbyCommand_AcceptAdjournedGame\n");
    return endWriting(stream);
}

bool LobbyCommand_AcceptAdjournedGame::execute()
{
    // The account id passes on unchanged, so an error code of 0 or below reaches the service
    // object too.
    LobbyService::instance()->answerResumeOffer(getAccountID(), mAccept, false);
    return true;
}

NetworkCommand* LobbyCommand_AcceptAdjournedGame::clone() const
{
    auto* copy = new LobbyCommand_AcceptAdjournedGame;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AcceptAdjournedGame::copyFrom(NetworkCommand& target) const
{
    AdjournedGameLobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AcceptAdjournedGame*>(&target);
    hv_assert(command);
    command->mAccept = mAccept;
}

void LobbyCommand_AcceptAdjournedGame::describe(std::string& text) const
{
    describeGame(text, "Accept Adjourned Game Account Command\n");
    text += "Accept: " + std::to_string(mAccept ? 1 : 0) + "\n";
    text += "CurrentLobby: " + std::to_string(getCurrentLobbyID()) + "\n";
}
