/*
 * Carries a challenge between two league players and shows it to the client as a display action.
 * The challenger is the command's own account id, so only the challenged player is a field of this
 * class. The numbers and the flag pass through unchanged from the stream to the action.
 */
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"

namespace {

constexpr int32_t kLeagueChallengeAction = 87;

} // namespace

bool LobbyCommand_ChallengeLeaguePlayer::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The order is league, challenged player, value, flag, and it must match the writer below.
    return readLayers(stream, version) && stream.readInt(mLeagueID) && stream.readInt(mChallengedAccountID)
           && stream.readInt(mChallengeValue) && stream.readFlag(mChallengeFlag) && endReading(stream);
}

BinaryStream& LobbyCommand_ChallengeLeaguePlayer::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_ChallengeLeaguePlayer\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    stream.writeInt(mChallengedAccountID);
    stream.writeInt(mChallengeValue);
    stream.writeFlag(mChallengeFlag);
    annotateStream(stream, "Ending LobbyCommand_ChallengeLeaguePlayer\n");
    return endWriting(stream);
}

bool LobbyCommand_ChallengeLeaguePlayer::execute()
{
    // The arguments are positional and ordered differently from the stream: league, value,
    // challenger, challenged player, flag. The current account is not compared with the challenged
    // one here, so the action is posted whenever the command runs.
    auto* challenge = new DisplayAction(kLeagueChallengeAction);
    challenge->addArg(mLeagueID);
    challenge->addArg(mChallengeValue);
    challenge->addArg(getAccountID());
    challenge->addArg(mChallengedAccountID);
    challenge->addArg(mChallengeFlag);
    ClientApplication::instance()->postDisplayAction(challenge);
    return true;
}

void LobbyCommand_ChallengeLeaguePlayer::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_ChallengeLeaguePlayer*>(&target);
    // Fails for a target of another class, before its fields are touched.
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mChallengedAccountID = mChallengedAccountID;
    command->mChallengeValue = mChallengeValue;
    command->mChallengeFlag = mChallengeFlag;
}

void LobbyCommand_ChallengeLeaguePlayer::describe(std::string& text) const
{
    text += "Challenge League Player Lobby Command\n";
    LobbyCommand::describe(text);
}
