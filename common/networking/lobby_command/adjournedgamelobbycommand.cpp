/*
 * Adds the current lobby id to the adjourned-game commands, with a reader that copes with streams
 * from before the field existed.
 */
#include "common/networking/lobby_command/adjournedgamelobbycommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

namespace {

constexpr int32_t kFirstVersionWithLobby = 2;

} // namespace

void AdjournedGameLobbyCommand::copyFrom(NetworkCommand& target) const
{
    AdjournedGameCommand::copyFrom(target);
    auto* command = dynamic_cast<AdjournedGameLobbyCommand*>(&target);
    hv_assert(command);
    command->mCurrentLobbyID = mCurrentLobbyID;
}

bool AdjournedGameLobbyCommand::readCurrentLobbyID(BinaryStream& stream, int32_t version)
{
    // Reset first, so an old stream cannot leave the lobby of an earlier read. Version 1 then
    // succeeds without touching the stream; version 2 reads the integer.
    mCurrentLobbyID = 0;
    return version < kFirstVersionWithLobby || stream.readInt(mCurrentLobbyID);
}

void AdjournedGameLobbyCommand::writeCurrentLobbyID(BinaryStream& stream) const
{
    annotateStream(stream, "CurrentLobbyID: ");
    // Written without a version test, so a class that calls this has to report version 2 or
    // higher.
    stream.writeInt(mCurrentLobbyID);
}
