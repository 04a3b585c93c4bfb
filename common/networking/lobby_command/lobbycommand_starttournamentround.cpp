/*
 * Carries the start of a tournament round from the stream to the client's screens. The write and
 * read methods exchange the tournament id and the round in that order, and execute turns the pair
 * into one display action.
 */
#include "common/networking/lobby_command/lobbycommand_starttournamentround.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"

namespace {

constexpr int32_t kRoundStartedAction = 78;

} // namespace

// The chain stops at the first failing read and returns false; a field read before the failure
// keeps its new value.
bool LobbyCommand_StartTournamentRound::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mTournamentID) && stream.readInt(mRound)
           && endReading(stream);
}

BinaryStream& LobbyCommand_StartTournamentRound::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_StartTournamentRound\n");
    annotateStream(stream, "tournamentID ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "round");
    stream.writeInt(mRound);
    annotateStream(stream, "Ending LobbyCommand_StartTournamentRound\n");
    return endWriting(stream);
}

bool LobbyCommand_StartTournamentRound::execute()
{
    // The action is handed to the application and not deleted here. Its arguments go by position,
    // tournament id before round.
    auto* started = new DisplayAction(kRoundStartedAction);
    started->addArg(mTournamentID);
    started->addArg(mRound);
    ClientApplication::instance()->postDisplayAction(started);
    return true;
}

// Data flows from this object into target, which must be of this class or derived from it, or the
// cast yields null.
void LobbyCommand_StartTournamentRound::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_StartTournamentRound*>(&target);
    hv_assert(command);
    command->mTournamentID = mTournamentID;
    command->mRound = mRound;
}

void LobbyCommand_StartTournamentRound::describe(std::string& text) const
{
    text += "StartTournamentRound Lobby Command\n";
    LobbyCommand::describe(text);
}
