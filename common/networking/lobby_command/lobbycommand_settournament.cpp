/*
 * Takes four integers from the stream and passes them to the client application, which keeps the
 * tournament state; the command itself does nothing more with them. The group id came with version
 * 2, so it stands last in the stream and is read only when the version allows it.
 */
#include "common/networking/lobby_command/lobbycommand_settournament.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

bool LobbyCommand_SetTournament::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readLayers(stream, version) || !stream.readInt(mTournamentID) || !stream.readInt(mRound)
        || !stream.readInt(mTimer))
        return false;
    // For a version 1 stream the test is false before readInt is called, so nothing is read beyond
    // the timer and a fresh command goes on with group 0.
    if (version > 1 && !stream.readInt(mGroupID))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_SetTournament::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetTournament\n");
    annotateStream(stream, "tournamentID ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "round");
    stream.writeInt(mRound);
    annotateStream(stream, "timer: ");
    stream.writeInt(mTimer);
    annotateStream(stream, "groupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_SetTournament\n");
    return endWriting(stream);
}

bool LobbyCommand_SetTournament::execute()
{
    // The four arguments share one type, so the compiler would not notice a changed order. The
    // timer is passed on as received, with no conversion or range check.
    ClientApplication::instance()->setTournamentInfo(mTournamentID, mRound, mTimer, mGroupID);
    return true;
}

void LobbyCommand_SetTournament::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    // Only a command of this same class can take the fields; the cast gives null for another one
    // and the assert checks for it.
    auto* command = dynamic_cast<LobbyCommand_SetTournament*>(&target);
    hv_assert(command);
    command->mTournamentID = mTournamentID;
    command->mRound = mRound;
    command->mTimer = mTimer;
    command->mGroupID = mGroupID;
}

void LobbyCommand_SetTournament::describe(std::string& text) const
{
    text += "SetTournament Lobby Command\n";
    LobbyCommand::describe(text);
}
